/*
 * Builds the start screen in two halves: a procedural dusk skyline seen by a slowly swaying
 * camera, and the menu canvas drawn over it. The StartScreen component has to exist before the
 * menu, because the buttons call back into it and the menu builder stores the Continue button, the
 * notice panel and the white fade in its fields. Canvas children draw in creation order, so the
 * notice, the ads test panel and the fade are built after the buttons they may cover. The skyline
 * comes from a seeded generator, so its layout depends on the order of the random draws.
 */
#include "ads/PopupView.h"
#include "content/ads/AdsTestPanel.h"
#include "content/audio/Sounds.h"
#include "content/scenes/FlowScenes.h"
#include "content/scenes/FlowUi.h"
#include "content/scenes/MenuOverlays.h"
#include "flow/CoinsText.h"
#include "flow/EconmyManager.h"
#include "flow/StartScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <memory>
#include <random>

namespace content
{
namespace
{
using namespace platform;
using flowui::Pin;

// --- Tunables: the backdrop ---
constexpr uint32_t kSkylineSeed = 1987;
constexpr Color kDuskSky{0.30f, 0.25f, 0.42f, 1};
constexpr Color kDuskFog{0.34f, 0.27f, 0.40f, 1};
constexpr Vector3 kCameraPosition{0, 22, -150};
constexpr Vector3 kCameraTarget{0, 42, 100};
/// Sideways sway of the camera. [Units: m]
constexpr float kSwayMetres = 8;
// Time for one full sway, right, left and back to the middle. [Units: s]
constexpr float kSwaySeconds = 40;
/// Storey height; every storey may get a band of lit windows. [Units: m]
constexpr float kStorey = 4;
// Chance that a storey gets its band of windows, rolled separately for each storey.
constexpr float kLitChance = 0.55f;

// --- Tunables: the menu ---
constexpr float kMusicVolume = 0.7f;
constexpr Vector2 kMenuButton{460, 96};
constexpr Vector2 kCornerButton{260, 80};
constexpr Vector2 kLinkButton{300, 64};
const char* const kNotice =
    "Aegis City is in development. This build shows test advertisements and sends anonymous usage "
    "events to help us improve the game.\n\nPlease accept to continue, or decline to quit.";

// Keeps the camera drifting slowly across the skyline while it looks at one point.
class SkylineCamera : public Component
{
public:
    void Update() override
    {
        // The angle comes from the running clock, not from a per-frame step, so frame rate cannot
        // make the path drift. With a 40 s period the sine peaks at 10 s (x = 8) and bottoms out
        // at 30 s (x = -8).
        const float phase = static_cast<float>(Time::UnscaledTime()) * 6.2831853f / kSwaySeconds;
        transform().SetPosition(kCameraPosition + Vector3(std::sin(phase) * kSwayMetres, 0, 0));
        // Aimed after the move, since the direction to the target depends on the new position; the
        // other order would lag a frame behind.
        transform().LookAt(kCameraTarget);
    }
};

// One set of materials for the whole skyline, so hundreds of boxes share six of them and a colour
// change here reaches each box that uses it.
struct SkylineMaterials
{
    std::shared_ptr<Material> walls[3] = {Material::Create({0.16f, 0.17f, 0.24f, 1}),
                                          Material::Create({0.21f, 0.2f, 0.27f, 1}),
                                          Material::Create({0.12f, 0.14f, 0.2f, 1})};
    std::shared_ptr<Material> warm = Glow({0.95f, 0.68f, 0.3f, 1});
    std::shared_ptr<Material> cool = Glow({0.5f, 0.72f, 0.95f, 1});
    std::shared_ptr<Material> beacon = Glow({1.0f, 0.15f, 0.1f, 1});

    // Emission repeats the base colour, so windows and beacons keep their brightness whatever the
    // dusk light does.
    static std::shared_ptr<Material> Glow(Color c)
    {
        auto m = Material::Create(c, false);
        m->emission = c;
        return m;
    }
};

// Expects a unit cube as the mesh: the scale is then the size in metres. The position is the
// middle of the box, not its foot, so anything standing on the ground must be passed half its
// height as y.
GameObject& Box(const char* name, Transform& parent, const std::shared_ptr<Mesh>& mesh,
                const std::shared_ptr<Material>& material, Vector3 centre, Vector3 size)
{
    auto& g = GameObject::Create(name, parent);
    g.transform().SetLocalPosition(centre);
    g.transform().SetLocalScale(size);
    auto& r = g.AddComponent<MeshRenderer>(mesh, material);
    r.castShadows = false;
    return g;
}

// Rows of towers facing the camera, their windows lit floor by floor.
void BuildSkyline()
{
    RenderSettings::SetAmbientLight({0.3f, 0.28f, 0.4f, 1});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor(kDuskFog);
    // Measured from the camera at z -150, the front row at z 40 is about 190 m off and gets (190 -
    // 160) / 740, some 4% fog; the back row at 170 gets about 22%. That difference separates the
    // rows.
    RenderSettings::SetFogStartDistance(160);
    RenderSettings::SetFogEndDistance(900);

    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetClearColor(kDuskSky);
    // The far corner of the ground is about 680 m from the camera at the end of its sway, so a
    // shorter range would start cutting the ground off.
    camera.SetFarClip(700);
    cameraObject.transform().SetPosition(kCameraPosition);
    cameraObject.transform().LookAt(kCameraTarget);
    cameraObject.AddComponent<SkylineCamera>();

    auto& sun = GameObject::Create("Sun");
    sun.transform().SetRotation(math::Euler(14, -35, 0));
    Light& light = sun.AddComponent<Light>();
    light.color = {1.0f, 0.62f, 0.42f, 1};
    light.intensity = 0.8f;
    light.shadows = false;

    auto& root = GameObject::Create("Skyline");
    const auto box = Mesh::Box({1, 1, 1});
    SkylineMaterials materials;
    Box("Ground", root.transform(), box, Material::Create({0.1f, 0.1f, 0.13f, 1}), {0, -0.5f, 150},
        {900, 1, 400});
    // The ground spans z -50 to 350 with its top at 0, the water -190 to 30 with its top at 0.1.
    // Where they overlap the water lies 10 cm higher, so it hides the ground instead of flickering
    // against it.
    Box("Water", root.transform(), box, Material::Create({0.12f, 0.16f, 0.3f, 1}), {0, -0.4f, -80},
        {900, 1, 220});

    // The fixed seed repeats the same draws on each run. Adding, removing or reordering a draw
    // below changes all the towers after it. The standard leaves the distribution's algorithm
    // open, so another standard library may give a different skyline from the same seed.
    std::mt19937 rng(kSkylineSeed);
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    struct Row
    {
        float z, minHeight, maxHeight;
    };
    // Front to back, each row is allowed to be taller than the one before, so the rear towers show
    // above the nearer roofs.
    for (const Row row : {Row{40, 18, 60}, Row{100, 35, 110}, Row{170, 50, 150}})
    {
        // There is no step in the loop header: the body advances x by the tower's width plus a
        // gap. The last tower starts before 260 but may reach past it, by less than its maximum
        // width of 26.
        for (float x = -260; x < 260;)
        {
            const float width = uniform(12, 26), depth = uniform(14, 24),
                        height = uniform(row.minHeight, row.maxHeight);
            // The centre has to be taken before x moves on to the next tower.
            const float cx = x + width / 2, cz = row.z + uniform(-6, 6);
            x += width + uniform(2, 9);
            Box("Tower", root.transform(), box, materials.walls[rng() % 3], {cx, height / 2, cz},
                {width, height, depth});
            // Rolled once per tower, not per window, so a building has a single light colour;
            // about one in four is cool.
            const auto& glow = (rng() % 4 == 0) ? materials.cool : materials.warm;
            // The camera looks along +z, so the visible wall is at cz - depth / 2. A band 0.2
            // thick centred 0.15 in front of it spans 0.05 to 0.25 m off the wall and does not
            // share its plane.
            const float front = cz - depth / 2 - 0.15f;
            // Stops short of the roof: an 18 m tower can have bands at 4, 8 and 12, while 16 fails
            // the test against 18 - 2. A skipped storey makes one draw and a lit one makes two, so
            // the lit chance also affects the towers that follow.
            for (float y = kStorey; y < height - 2; y += kStorey)
                if (uniform(0, 1) < kLitChance)
                    Box("Windows", root.transform(), box, glow, {cx, y, front},
                        {width * uniform(0.5f, 0.85f), 1.4f, 0.2f});
            // Marks the tallest part of a row's range, roughly one tower in five: in the front
            // row, those above 51 m of a possible 60. The beacon is 2 m tall, so a centre at
            // height + 1 rests it on the roof.
            if (height > row.maxHeight * 0.85f)
                Box("Beacon", root.transform(), box, materials.beacon, {cx, height + 1, cz}, {1.2f, 2, 1.2f});
        }
    }
}

Text& Label(Transform& parent, const std::string& name, const std::string& text, float size, Vector2 box,
            TextAnchor align = TextAnchor::MiddleCenter)
{
    return DefaultControls::CreateText(name, parent, text, size, box, align);
}

// The button callbacks hold the screen by reference, so the component must live as long as the
// buttons can be pressed.
void BuildMenu(game::StartScreen& screen)
{
    Canvas& canvas = flowui::OverlayCanvas("StartCanvas", 0);
    Transform& ui = canvas.transform();

    Text& title = Label(ui, "Title", "AEGIS CITY", 120, {1400, 160});
    title.fontStyle = FontStyle::Bold;
    title.color = flowui::kGold;
    Pin(title.rectTransform(), {0.5f, 1}, {0, -90});
    Text& tagline = Label(ui, "Tagline", "Every street needs a hero", 38, {1200, 60});
    tagline.color = {0.9f, 0.88f, 0.95f, 1};
    Pin(tagline.rectTransform(), {0.5f, 1}, {0, -245});

    // Play choices, centre left.
    auto& menu = DefaultControls::CreateRect("Menu", ui, {kMenuButton.x, 2 * kMenuButton.y + 30});
    Pin(menu, {0.5f, 0.5f}, {0, -60});
    Button& cont = flowui::SoundButton("Continue", menu.transform(), "CONTINUE", kMenuButton, &screen,
                                       [&screen] { screen.Play(false); });
    Pin(cont.rectTransform(), {0.5f, 1}, {0, 0});
    Button& newGame = flowui::SoundButton("NewGame", menu.transform(), "NEW GAME", kMenuButton, &screen,
                                          [&screen] { screen.Play(true); });
    Pin(newGame.rectTransform(), {0.5f, 0}, {0, 0});
    screen.continueButton = cont;
    // Settings and the controls help, top left.
    Button& settings = flowui::SoundButton("Settings", ui, "SETTINGS", kCornerButton, &screen,
                                           [] { OpenMenu(kSettingsMenu); });
    settings.GetComponent<Image>()->color = {0.12f, 0.14f, 0.22f, 0.85f};
    Pin(settings.rectTransform(), {0, 1}, {36, -36});
    Button& controls = flowui::SoundButton("ControlsHelp", ui, "CONTROLS", kCornerButton, &screen,
                                           [] { OpenMenu(kControlsMenu); });
    controls.GetComponent<Image>()->color = {0.12f, 0.14f, 0.22f, 0.85f};
    // Steps past the Settings button: its 36 margin, its width of 260 and a gap of 20 put this one
    // at 316.
    Pin(controls.rectTransform(), {0, 1}, {36 + kCornerButton.x + 20, -36});

    // Links along the bottom.
    auto& links = DefaultControls::CreateRect("Links", ui, {3 * kLinkButton.x + 60, kLinkButton.y});
    Pin(links, {0.5f, 0}, {0, 50});
    const std::pair<const char*, const char*> linkLabels[] = {
        {"PrivacyPolicy", "Privacy Policy"}, {"Community", "Community"}, {"Videos", "Videos"}};
    // Paired with linkLabels by index, so both lists must keep the same order and length; swapping
    // one alone would send a label to another link's action.
    void (game::StartScreen::*linkActions[])() = {&game::StartScreen::PrivacyPolicy,
                                                  &game::StartScreen::Discord, &game::StartScreen::Youtube};
    for (int i = 0; i < 3; ++i)
    {
        // Copied into the callback by value, because the array is gone by the time a click
        // arrives.
        auto action = linkActions[i];
        Button& b = flowui::SoundButton(linkLabels[i].first, links.transform(), linkLabels[i].second,
                                        kLinkButton, &screen, [&screen, action] { (screen.*action)(); });
        b.GetComponent<Image>()->color = {0.12f, 0.14f, 0.22f, 0.85f};
        // Anchors at 0, 0.5 and 1 place the links at the left end, middle and right end. The
        // factor fits exactly three links.
        Pin(b.rectTransform(), {i * 0.5f, 0.5f}, {0, 0});
    }

    // Coins, top right: the balance and the rewarded-coins offer.
    Image& purse = DefaultControls::CreatePanel("Coins", ui, {420, 90}, {0.06f, 0.07f, 0.12f, 0.8f});
    Pin(purse.rectTransform(), {1, 1}, {-36, -36});
    Image& coin =
        DefaultControls::CreateImage("Icon", purse.transform(), {56, 56}, Sprites::Knob(), flowui::kGold);
    coin.raycastTarget = false;
    Pin(coin.rectTransform(), {0, 0.5f}, {20, 0});
    Text& balance = Label(purse.transform(), "Balance", "0", 44, {180, 70}, TextAnchor::MiddleLeft);
    // The icon ends at 20 + 56 = 76, so 92 leaves 16 before the number. The text box then runs to
    // 272, just short of the reward button, which begins at 278 in the 420-wide panel.
    Pin(balance.rectTransform(), {0, 0.5f}, {92, 0});
    balance.gameObject().AddComponent<game::CoinsText>();
    // Built apart: GCC 12 reports a false overlap when "+" + to_string is inlined here.
    std::string rewardLabel = std::to_string(game::EconmyManager::kRewardedCoins);
    rewardLabel.insert(rewardLabel.begin(), '+');
    Button& reward =
        flowui::SoundButton("RewardedCoins", purse.transform(), rewardLabel, {130, 66}, &screen,
                            []
                            {
                                // The manager is looked up at the click, not while building, so
                                // the menu does not need it to exist yet; without one the click
                                // does nothing.
                                if (auto* economy = game::EconmyManager::Instance()) economy->RewardedCoins();
                            });
    reward.GetComponent<Image>()->color = {0.15f, 0.62f, 0.3f, 1};
    Pin(reward.rectTransform(), {1, 0.5f}, {-12, 0});

    // The first-run notice covers the menu until it is answered.
    Image& notice = flowui::FullScreen("DeveloperPanel", ui, {0, 0, 0, 0.6f});
    Image& window = DefaultControls::CreatePanel("Window", notice.transform(), {1100, 560});
    Text& heading = Label(window.transform(), "Heading", "Before you play", 52, {1000, 80});
    heading.fontStyle = FontStyle::Bold;
    heading.color = flowui::kGold;
    Pin(heading.rectTransform(), {0.5f, 1}, {0, -30});
    Text& body = Label(window.transform(), "Body", kNotice, 32, {980, 260}, TextAnchor::UpperLeft);
    Pin(body.rectTransform(), {0.5f, 1}, {0, -130});
    Button& accept = flowui::SoundButton("Accept", window.transform(), "ACCEPT", {340, 90}, &screen,
                                         [&screen] { screen.Accept(); });
    accept.GetComponent<Image>()->color = {0.15f, 0.62f, 0.3f, 1};
    // Centres at 200 and -200 with a width of 340 keep Accept and Decline 60 units apart.
    Pin(accept.rectTransform(), {0.5f, 0}, {200, 40});
    Button& decline = flowui::SoundButton("Decline", window.transform(), "DECLINE", {340, 90}, &screen,
                                          [&screen] { screen.DontAccept(); });
    decline.GetComponent<Image>()->color = {0.55f, 0.18f, 0.2f, 1};
    Pin(decline.rectTransform(), {0.5f, 0}, {-200, 40});
    // Closed after its contents are built; StartScreen keeps the handle through which the panel
    // can be opened.
    notice.gameObject().SetActive(false);
    screen.developerPanel = notice.gameObject();

    // Development runs reach the ads test panel from here.
    BuildAdsTestPanel(ui);

    // Last, so the exit fade covers everything; it never catches the pointer.
    Image& white = flowui::FullScreen("WhiteBG", ui, {1, 1, 1, 0});
    // It lies over the whole canvas even while transparent, so as a raycast target it would take
    // the clicks meant for the buttons.
    white.raycastTarget = false;
    screen.whiteBG = white;
}
} // namespace

void BuildStartScreenScene()
{
    BuildSkyline();

    auto& screenObject = GameObject::Create("StartScreen");
    auto& music = screenObject.AddComponent<AudioSource>();
    music.clip = sounds::Get("music_menu");
    music.loop = true;
    music.volume = kMusicVolume;
    auto& screen = screenObject.AddComponent<game::StartScreen>();
    screen.communityChatLink = StartScreenLinks::kCommunityChat;
    screen.videoChannelLink = StartScreenLinks::kVideoChannel;
    BuildMenu(screen);

    // The rating prompt on later starts and the no-internet message.
    GameObject::Create("PopupView").AddComponent<TovikAds::PopupView>();
}
} // namespace content
