/*
 * Registers a demo scene that shows the platform's UI widgets on a screen canvas in front of a
 * small 3D yard. RegisterUiGallery hands BuildScene to the scene manager; BuildScene makes the
 * yard through BuildWorld, lays out the HUD and ends by adding a Gallery component with Refs to
 * the widgets that move. From then on Gallery starts the typewriters once and derives the
 * cooldown, fade, health and damage number from game time each frame. Coins, quest progress and
 * ability counts are fixed display text with no game logic behind them. Creation order under the
 * canvas root matters, because earlier children lie behind later ones.
 */
#include "content/ui/UiGallery.h"

#include "platform/hud/HUDNavigationCanvas.h"
#include "platform/hud/HUDNavigationElement.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"
#include "platform/text/Typewriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenLookPad.h"
#include "platform/ui/OnScreenStick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UI.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

using namespace platform;

namespace content
{
namespace
{
// --- Tunables ---
constexpr int kBuildIndex = 120;
constexpr Vector2 kReference{1920, 1080};
// Gap between the screen edge and the outer widgets, in canvas units. Offsets grow right and up,
// so it is negated for widgets pinned to the top or right edge.
constexpr float kMargin = 24;
constexpr float kCooldownSeconds = 4;
constexpr float kFadePeriod = 3;
constexpr Color kGold{1.0f, 0.8f, 0.2f, 1};
constexpr Color kSky{0.5f, 0.66f, 0.86f, 1};
const char* const kObjective = "Objective";
const char* const kDialogue = "<?wave>Welcome to Aegis City! <?point>Tap anywhere to skip the typing, "
                              "<b>hold</b> the stick to move and "
                              "<color=#ffcc33>use your powers</color> on the right.";

// Anchors an element to a corner or edge: `anchor` is both anchor and pivot.
RectTransform& Pin(RectTransform& rt, Vector2 anchor, Vector2 offset)
{
    // Because the pivot equals the anchor, the offset is the gap between matching corners: {0, 1}
    // with {30, -90} puts the widget's top left corner 30 right of and 90 below the parent's top
    // left corner, whatever the widget's size.
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = offset;
    return rt;
}

// Takes any widget that has a rectTransform(). A plain RectTransform matches the non-template
// overload above, which the compiler prefers, so the forwarding call does not recurse.
template <class T> RectTransform& Pin(T& widget, Vector2 anchor, Vector2 offset)
{
    return Pin(widget.rectTransform(), anchor, offset);
}

Text& Label(Transform& parent, const std::string& name, const std::string& text, float size, Vector2 box,
            TextAnchor align = TextAnchor::MiddleLeft)
{
    return DefaultControls::CreateText(name, parent, text, size, box, align);
}

// Drives the gallery's moving parts: the ability cooldown, the fading group, the typewriters
// and the floating damage number over the thug.
class Gallery : public Component
{
public:
    // These Refs are filled by BuildScene right after the component is added. Start and Update use
    // them without a null check, so each one must be set before Start runs; a new moving widget
    // needs its assignment there too.
    Ref<Image> cooldown;
    Ref<Text> cooldownText;
    Ref<CanvasGroup> fading;
    Ref<Typewriter> objective;
    Ref<Typewriter> dialogue;
    Ref<Typewriter> prompt;
    Ref<Text> cue;
    Ref<Text> damage;
    Ref<Transform> thug;
    Ref<Slider> thugHealth;

    void Start() override
    {
        objective->ShowText(kObjective);
        dialogue->ShowText(kDialogue);
        prompt->ShowText("Rescue the civilian  <b>[E]</b>");
        // Shows the last message the dialogue's typewriter raised in the "Cue" label of the
        // widgets panel, so the timing of cues against the typed text can be watched.
        dialogue->onMessage.AddListener(this, [this](std::string m) { cue->text = "cue: <b>" + m + "</b>"; });
        // Schedules a replay instead of starting it here: text completed at 5 s sets 8, and the
        // first Update at or after 8 s types it again, so the dialogue loops.
        dialogue->onTextShowed.AddListener(this, [this] { m_restartAt = Time::GameTime() + 3; });
    }

    void Update() override
    {
        // The effects below are computed from the clock itself and not added up per frame, so they
        // do not drift with the frame rate and need no stored state.
        const float t = static_cast<float>(Time::GameTime());
        // fmod gives 0 up to but not including 4, so the time left runs from 4 down towards 0 and
        // then starts over. At t = 5 it is 3, the ring is filled to 0.75 and the text reads "3".
        const float left = kCooldownSeconds - std::fmod(t, kCooldownSeconds);
        cooldown->fillAmount = left / kCooldownSeconds;
        char buf[16];
        // Rounds to the nearest whole second, so the last half second of a cycle reads "0".
        std::snprintf(buf, sizeof buf, "%.0f", left);
        cooldownText->text = buf;
        // A cosine wave between 1.0 and 0.2 that repeats every kFadePeriod seconds: full at t = 0,
        // faintest at t = 1.5. It never reaches 0, so the group stays faintly visible.
        fading->alpha = 0.6f + 0.4f * std::cos(t * 6.2831853f / kFadePeriod);
        if (m_restartAt > 0 && Time::GameTime() >= m_restartAt)
        {
            // Zero means no replay is pending. It is cleared before ShowText so that the replay
            // starts once and not on every later frame, and so that a time set by the new run is
            // not wiped.
            m_restartAt = 0;
            dialogue->ShowText(kDialogue);
        }
        // Drops 10 points a second from 100 to about 40, then jumps back to full every six
        // seconds; at t = 2.5 the bar holds 75. The figures rely on the maxValue of 100 set in
        // BuildWorld.
        thugHealth->SetValue(100 - 10 * std::fmod(t, 6.0f));
    }

    void LateUpdate() override
    {
        // The damage number floats up from over the thug's head, as the HUD's floating text does.
        Camera* cam = Camera::Main();
        // Without a main camera or a live thug there is nothing to project, so the number keeps
        // its last place and alpha.
        if (!cam || !thug) return;
        const float rise = std::fmod(static_cast<float>(Time::GameTime()), 1.5f);
        // Projected again each frame, in LateUpdate, so the number follows movement made by the
        // camera or the thug during Update.
        const Vector3 p = cam->WorldToScreenPoint(thug->Position() + Vector3(0.6f, 2.4f, 0));
        // The climb is added after projection, so it is 60 screen units a second whatever the
        // thug's distance. Halfway through the 1.5 s cycle the number is 45 units up at alpha 0.5;
        // at the end it has faded out and starts again from the bottom.
        damage->transform().SetPosition({p.x, p.y + rise * 60, 0});
        damage->color.a = 1 - rise / 1.5f;
    }

private:
    // Game time at which the dialogue is typed again; 0 when none is due. Kept as a double, like
    // the clock it is compared with.
    double m_restartAt = 0;
};

// Turns its object to face away from the camera, so world-space text reads correctly.
class FaceCamera : public Component
{
public:
    void LateUpdate() override
    {
        if (Camera* cam = Camera::Main())
        {
            Vector3 d = transform().Position() - cam->transform().Position();
            // Dropping the height difference turns the object about the vertical axis only, so the
            // bar stays upright although the camera looks down on it.
            d.y = 0;
            // With the camera straight above or below, the flattened direction has almost no
            // length and gives no heading, so the last rotation is kept.
            if (glm::length(d) > 1e-4f) transform().SetRotation(math::LookRotation(d));
        }
    }
};

// Makes an object with no parent. Callers pass half the height as y so that things stand on the
// ground at 0: the 1.5 m crate sits at 0.75 and the 1.9 m thug at 0.95.
GameObject& Solid(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vector3 position)
{
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(position);
    g.AddComponent<MeshRenderer>(std::move(mesh), Material::Create(color));
    return g;
}

// --- The 3D backdrop: a camera over a yard with a thug and two marked goals ---
struct World3D
{
    // Plain pointers that only carry the two objects from BuildWorld to BuildScene, which stores
    // them in Gallery's Refs. They own nothing.
    Transform* thug = nullptr;
    Slider* thugHealth = nullptr;
};

World3D BuildWorld()
{
    RenderSettings::SetAmbientLight({0.38f, 0.4f, 0.48f, 1});
    GameObject& camObj = GameObject::Create("Main Camera");
    camObj.SetTag("MainCamera");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.SetClearColor(kSky);
    camObj.transform().SetPosition({0, 4.5f, -9});
    camObj.transform().LookAt({0, 1, 4});
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    Solid("Ground", Mesh::Plane({80, 80}), {0.42f, 0.5f, 0.4f, 1}, {0, 0, 0});
    Solid("Crate", Mesh::Box({1.5f, 1.5f, 1.5f}), {0.7f, 0.5f, 0.3f, 1}, {-4, 0.75f, 6});
    Solid("Wall", Mesh::Box({10, 3, 0.6f}), {0.75f, 0.75f, 0.8f, 1}, {0, 1.5f, 12});
    GameObject& thug =
        Solid("Thug", Mesh::Capsule(0.45f, 1.9f, 16), {0.8f, 0.25f, 0.25f, 1}, {2.2f, 0.95f, 4});

    // World-space health bar over the thug.
    GameObject& bar = GameObject::Create("HealthCanvas", thug.transform());
    // Sized in canvas units; the 0.01 scale below turns 160 by 22 into 1.6 m by 0.22 m. The local
    // height of 1.45 on a thug centred at 0.95 puts the bar at 2.4 m, clear of his 1.9 m top.
    bar.AddComponent<RectTransform>().sizeDelta = {160, 22};
    Canvas& barCanvas = bar.AddComponent<Canvas>();
    barCanvas.renderMode = RenderMode::WorldSpace;
    barCanvas.scaleFactor = 2; // glyph pixels per canvas unit
    bar.transform().SetLocalPosition({0, 1.45f, 0});
    bar.transform().SetLocalScale(Vector3(0.01f));
    bar.AddComponent<FaceCamera>();
    Slider& health = DefaultControls::CreateBar("Health", bar.transform(), {160, 22}, {0.9f, 0.2f, 0.2f, 1});
    health.rectTransform().Stretch();
    health.maxValue = 100;
    // A starting value only: Gallery::Update writes this bar every frame.
    health.SetValue(70);

    // A goal in view and one behind the camera: on-screen and edge-clamped markers.
    GameObject& goal =
        Solid("Civilian", Mesh::Capsule(0.4f, 1.7f, 12), {0.3f, 0.55f, 0.95f, 1}, {-3, 0.85f, 8});
    goal.AddComponent<HUDNavigationElement>().worldOffset = {0, 1.6f, 0};
    GameObject& fire = GameObject::Create("Fire");
    // The camera stands at z = -9 and looks towards positive z, so this point at z = -25 is behind
    // it. The object has no mesh; only its marker shows it.
    fire.transform().SetPosition({-30, 1, -25});
    HUDNavigationElement& fireMarker = fire.AddComponent<HUDNavigationElement>();
    fireMarker.iconColor = {1.0f, 0.4f, 0.15f, 1};
    return {&thug.transform(), &health};
}

void BuildScene()
{
    const World3D world = BuildWorld();
    Canvas& canvas = DefaultControls::CreateCanvas("Canvas", kReference, 0.5f);
    Transform& root = canvas.transform();

    // Look pad behind everything: drags on empty screen turn the camera.
    OnScreenLookPad& pad = DefaultControls::CreateLookPad("LookPad", root, {0, 0});
    // The pad is created with zero size and gets its real extent here, from the canvas.
    pad.rectTransform().Stretch();

    // HUD markers live on their own full-screen element under the HUD.
    RectTransform& markers = DefaultControls::CreateRect("Markers", root);
    markers.Stretch();
    markers.gameObject().AddComponent<HUDNavigationCanvas>();

    // --- Widgets panel (top left) ---
    Image& panel = DefaultControls::CreatePanel("Panel", root, {560, 640});
    Pin(panel, {0, 1}, {kMargin, -kMargin});
    Transform& p = panel.transform();
    Text& title = Label(p, "Title", "UI gallery", 40, {500, 56});
    title.fontStyle = FontStyle::Bold;
    Pin(title, {0.5f, 1}, {0, -16});

    Button& play = DefaultControls::CreateButton("PlayButton", p, "Play", {240, 72});
    Pin(play, {0, 1}, {30, -90});
    Text& clicks = Label(p, "Clicks", "Clicks: 0", 28, {220, 72});
    Pin(clicks, {0, 1}, {300, -90});
    // The count sits behind a shared pointer so that the lambda can change it without being
    // mutable, and so that copies of the listener share one count. It is raised before printing,
    // so the first click shows 1. The label is captured by reference and must outlive the
    // listener.
    play.onClick.AddListener(&clicks,
                             [&clicks, n = std::make_shared<int>(0)]
                             {
                                 clicks.text = "Clicks: " + std::to_string(++*n);
                                 Log::Info("ui-gallery: " + clicks.text);
                             });

    Toggle& sound = DefaultControls::CreateToggle("SoundToggle", p, "Sound", {240, 52});
    Pin(sound, {0, 1}, {30, -186});
    sound.SetIsOnWithoutNotify(true);
    Toggle& vibrate = DefaultControls::CreateToggle("VibrateToggle", p, "Vibrate", {240, 52});
    Pin(vibrate, {0, 1}, {300, -186});

    Text& sensitivity = Label(p, "SensitivityLabel", "Camera sensitivity 6.5", 26, {500, 40});
    Pin(sensitivity, {0, 1}, {30, -260});
    Slider& slider = DefaultControls::CreateSlider("SensitivitySlider", p, {500, 44});
    Pin(slider, {0, 1}, {30, -306});
    slider.minValue = 1.5f;
    slider.maxValue = 10;
    // The range is set before the value, and the value before the listener is added, so this call
    // does not reach the callback. The label's initial text therefore has to repeat 6.5 by hand.
    slider.SetValue(6.5f);
    slider.onValueChanged.AddListener(&sensitivity,
                                      [&sensitivity](float v)
                                      {
                                          char buf[64];
                                          std::snprintf(buf, sizeof buf, "Camera sensitivity %.1f", v);
                                          sensitivity.text = buf;
                                      });

    Text& health = Label(p, "HealthLabel", "Health", 26, {120, 40});
    Pin(health, {0, 1}, {30, -374});
    Slider& healthBar = DefaultControls::CreateBar("HealthSlider", p, {370, 30}, {0.25f, 0.8f, 0.35f, 1});
    // The bar is 10 units lower in height than its label, so it starts 5 further down to share its
    // centre line: -374 - 20 and -379 - 15 are both -394. Its right edge, 160 + 370 = 530, lines
    // up with the 500 wide rows that start at 30.
    Pin(healthBar, {0, 1}, {160, -379});
    healthBar.maxValue = 100;
    healthBar.SetValue(64);

    Text& rich =
        Label(p, "RichText",
              "<b>Bold</b>, <color=#ffcc33>coloured</color> and <color=red>red</color> text wraps inside "
              "its box and keeps to its alignment.",
              26, {500, 110}, TextAnchor::UpperLeft);
    Pin(rich, {0, 1}, {30, -430});
    Text& right = Label(p, "AlignedRight", "Right aligned", 24, {500, 40}, TextAnchor::MiddleRight);
    Pin(right, {0, 1}, {30, -556});
    Text& cue = Label(p, "Cue", "cue: -", 24, {300, 40});
    // Shares its row with the right-aligned text above. The boxes overlap, but the cue starts at
    // 30 while the other text ends at 530, so short cues stay apart from it.
    Pin(cue, {0, 1}, {30, -556});

    // --- Objective (top centre): typed header and a task line with its tick box ---
    Image& quest = DefaultControls::CreatePanel("Quest", root, {520, 150});
    Pin(quest, {0.5f, 1}, {0, -kMargin});
    Text& header = Label(quest.transform(), "Objective", "", 34, {460, 48}, TextAnchor::MiddleCenter);
    header.fontStyle = FontStyle::Bold;
    Pin(header, {0.5f, 1}, {0, -10});
    Typewriter& objective = header.gameObject().AddComponent<Typewriter>();
    Toggle& tick = DefaultControls::CreateToggle("Task", quest.transform(), "Beat the thugs 1/3", {460, 48});
    Pin(tick, {0.5f, 0}, {0, 22});
    tick.SetIsOnWithoutNotify(true);
    // Display only: the box shows its tick but the player cannot change it.
    tick.interactable = false;

    // A canvas group fading in and out, and its contents with it.
    Image& fadePanel =
        DefaultControls::CreatePanel("FadingGroup", root, {520, 70}, {0.1f, 0.35f, 0.55f, 0.9f});
    // The quest panel above ends 24 + 150 = 174 below the top edge; this one starts at 188,
    // leaving a gap of 14. Changing the quest panel's height means moving this too.
    Pin(fadePanel, {0.5f, 1}, {0, -kMargin - 164});
    CanvasGroup& fading = fadePanel.gameObject().AddComponent<CanvasGroup>();
    Label(fadePanel.transform(), "Text", "Canvas group fading", 28, {480, 60}, TextAnchor::MiddleCenter);

    // --- Top right: coins, hint and pause ---
    Image& coins = DefaultControls::CreatePanel("Coins", root, {230, 70});
    // The top right row is placed by distance from the right edge: pause covers 134 to 204, coins
    // 224 to 454 and hint 474 to 634, with gaps of 20. Widening one means shifting those to its
    // left.
    Pin(coins, {1, 1}, {-kMargin - 200, -kMargin});
    Image& coin =
        DefaultControls::CreateImage("CoinIcon", coins.transform(), {44, 44}, Sprites::Knob(), kGold);
    Pin(coin, {0, 0.5f}, {14, 0});
    Text& coinText = Label(coins.transform(), "CoinsText", "1250", 34, {150, 60}, TextAnchor::MiddleRight);
    Pin(coinText, {1, 0.5f}, {-16, 0});
    Button& hint = DefaultControls::CreateButton("HintButton", root, "Hint", {160, 70});
    Pin(hint, {1, 1}, {-kMargin - 450, -kMargin});
    Button& pause = DefaultControls::CreateButton("PauseButton", root, "II", {70, 70});
    Pin(pause, {1, 1}, {-kMargin - 110, -kMargin});
    pause.GetComponent<Image>()->color = {0.3f, 0.3f, 0.36f, 1};

    // --- Abilities (right): a cooldown sweep, a count and a spent one with an ad badge ---
    RectTransform& abilities = DefaultControls::CreateRect("Abilities", root, {150, 380});
    Pin(abilities, {1, 0.5f}, {-kMargin, 110});
    // Places one 120 unit button in the column at the given height. Steps of 130 leave gaps of 10,
    // and the third button ends at 260 + 120 = 380, exactly the column's height, so a fourth needs
    // a taller column.
    auto ability = [&](const char* name, const char* label, float y) -> OnScreenButton&
    {
        OnScreenButton& b =
            DefaultControls::CreateOnScreenButton(name, abilities.transform(), name, label, 120);
        Pin(b, {0.5f, 1}, {0, y});
        return b;
    };
    OnScreenButton& fly = ability("Fly", "Fly", 0);
    Image& sweep = DefaultControls::CreateImage("Timer", fly.transform(), {120, 120}, Sprites::Ring(), kGold);
    // The fill settings make fillAmount, which Gallery::Update writes each frame, show as an arc
    // of the ring measured from the top.
    sweep.type = Image::Type::Filled;
    sweep.fillMethod = Image::FillMethod::Radial360;
    sweep.fillOrigin = Image::Origin360Top;
    // The ring covers the whole button, so it is left out of pointer hits and presses go to the
    // button beneath.
    sweep.raycastTarget = false;
    Text& timer = Label(fly.transform(), "TimerText", "4", 26, {60, 30}, TextAnchor::MiddleCenter);
    Pin(timer, {0.5f, 0}, {0, 14});
    OnScreenButton& shield = ability("Shield", "Shield", -130);
    Image& count = DefaultControls::CreateImage("Count", shield.transform(), {44, 44}, Sprites::Knob(),
                                                {0.9f, 0.2f, 0.2f, 1});
    // Positive offsets from the top right corner push the badge 4 units beyond the button's edge
    // on both sides.
    Pin(count, {1, 1}, {4, 4});
    Label(count.transform(), "Text", "3", 26, {44, 44}, TextAnchor::MiddleCenter);
    OnScreenButton& blast = ability("Blast", "Blast", -260);
    Image& ad = DefaultControls::CreatePanel("AD", blast.transform(), {64, 36}, kGold);
    Pin(ad, {1, 1}, {10, 4});
    Text& adText = Label(ad.transform(), "Text", "AD", 24, {64, 36}, TextAnchor::MiddleCenter);
    adText.color = {0.1f, 0.1f, 0.1f, 1};
    adText.fontStyle = FontStyle::Bold;

    // --- On-screen controls (bottom corners) ---
    OnScreenStick& stick = DefaultControls::CreateStick("Stick", root, 260);
    // Placed 64 units in from both edges, to keep the stick off the very corner of the screen.
    Pin(stick, {0, 0}, {kMargin + 40, kMargin + 40});
    OnScreenButton& attack = DefaultControls::CreateOnScreenButton("Attack", root, "Fire1", "Attack", 170);
    Pin(attack, {1, 0}, {-kMargin - 40, kMargin + 40});
    OnScreenButton& jump = DefaultControls::CreateOnScreenButton("Jump", root, "Jump", "Jump", 120);
    // The three buttons are spaced by hand around Attack, which reaches 234 in from the right and
    // 234 up. Jump starts 264 in and ends 174 up; Interact starts 254 in and 214 up, so it clears
    // both.
    Pin(jump, {1, 0}, {-kMargin - 240, kMargin + 30});
    OnScreenButton& interact =
        DefaultControls::CreateOnScreenButton("Interact", root, "Interact", "Use", 120);
    Pin(interact, {1, 0}, {-kMargin - 230, kMargin + 190});

    // --- Interaction prompt and dialogue box (bottom centre) ---
    Text& promptText = Label(root, "Prompt", "", 32, {700, 50}, TextAnchor::MiddleCenter);
    // The dialogue box below fills 24 to 214 from the bottom edge, so the prompt at 250 stays
    // clear of it.
    Pin(promptText, {0.5f, 0}, {0, 250});
    Typewriter& prompt = promptText.gameObject().AddComponent<Typewriter>();
    Image& box = DefaultControls::CreatePanel("DialogueBox", root, {860, 190});
    Pin(box, {0.5f, 0}, {0, kMargin});
    Text& speaker = Label(box.transform(), "Name", "Captain", 30, {400, 44});
    speaker.fontStyle = FontStyle::Bold;
    speaker.color = kGold;
    Pin(speaker, {0, 1}, {28, -12});
    Text& line = Label(box.transform(), "Sentence", "", 28, {800, 120}, TextAnchor::UpperLeft);
    Pin(line, {0, 1}, {28, -58});
    Typewriter& dialogue = line.gameObject().AddComponent<Typewriter>();

    // Floating damage number (placed each frame over the thug).
    Text& damage = Label(root, "DamageText", "25", 40, {120, 50}, TextAnchor::MiddleCenter);
    damage.color = {1, 0, 0, 1};
    damage.fontStyle = FontStyle::Bold;
    // Unlike Pin, this leaves the pivot alone. The position itself comes from Gallery::LateUpdate,
    // which overwrites it every frame.
    damage.rectTransform().anchorMin = damage.rectTransform().anchorMax = Vector2(0);

    // Added last, once every widget it refers to exists.
    Gallery& g = canvas.gameObject().AddComponent<Gallery>();
    g.cooldown = sweep;
    g.cooldownText = timer;
    g.fading = fading;
    g.objective = objective;
    g.dialogue = dialogue;
    g.prompt = prompt;
    g.cue = cue;
    g.damage = damage;
    g.thug = world.thug;
    g.thugHealth = world.thugHealth;
}
} // namespace

void RegisterUiGallery()
{
    // Passes the builder on without calling it, so nothing of the gallery is created at this
    // point.
    SceneManager::Register("ui-gallery", kBuildIndex, BuildScene);
}
} // namespace content
