/*
 * Builds the playable heroes from a list of definitions and paints their portraits. Each
 * definition yields one template, which keeps a copy of the look and hands it to BuildHero; that
 * puts together the body, locomotion, combat, input, sounds, publishers, powers and interaction.
 * The look is the only thing BuildHero is given, so heroes differ by colours, build and
 * proportions and share their tunables. The portraits are drawn pixel by pixel from the same look,
 * so a change of colour there shows in the picture too.
 */
#include "content/hero/HeroTemplates.h"

#include "content/audio/Sounds.h"
#include "content/characters/CharacterBody.h"
#include "content/characters/CharacterBuilder.h"
#include "content/effects/Footsteps.h"
#include "content/hero/HeroAssets.h"
#include "content/hero/HeroCombat.h"
#include "content/hero/HeroInteraction.h"
#include "content/hero/HeroPowers.h"
#include "core/TransformVarSet.h"
#include "effects/RadialBlur.h"
#include "player/CharacterAnimation.h"
#include "player/CharacterController.h"
#include "player/ControllerInputManager.h"
#include "player/FallRecovery.h"
#include "player/HeroSounds.h"

#include "platform/animation/Animator.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Texture.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace content::hero
{
using namespace platform;

namespace
{
// --- Tunables ---
// The walk clip's speed at half stick, the run clip's at full. [Units: m/s]
constexpr float kWalkSpeed = 3;
constexpr float kRunSpeed = 5;
// Added on every airborne step: a running jump carries about ten metres. [Units: m/s]
constexpr float kAirPush = 0.15f;
// His jump, whoosh and landing sounds, under the fights' punches. [Limit: 0-1]
constexpr float kJumpVolume = 0.5f;
constexpr float kWhooshVolume = 0.45f;
constexpr float kLandVolume = 0.7f;
// Below this the hero is lost and put back on his last ground. [Units: m]
constexpr float kFallHeight = -25;
// The camera's follow target, at the head, looking a little down. [Units: m, degrees]
constexpr Vector3 kLookAtPoint{0, 1.6f, 0};
constexpr float kLookAtPitch = 12;
constexpr int kPortraitSize = 96;

characters::CharacterLook NovaLook()
{
    // Starts as a copy of the shared hero look, so a field not set below, such as the skin, keeps
    // that look's value.
    characters::CharacterLook l = characters::HeroLook();
    l.name = "Nova";
    l.body = {.height = 0.97f, .width = 0.95f, .armLength = 1};
    l.bulk = 1.0f;
    const Color suit{0.1f, 0.1f, 0.13f};
    l.top = l.sleeves = l.forearms = l.bottom = l.legs = suit;
    l.shoes = {0.85f, 0.68f, 0.2f};
    l.accent = {0.95f, 0.75f, 0.2f};
    l.cape = {0.42f, 0.16f, 0.6f};
    l.hair = {0.88f, 0.72f, 0.38f};
    l.hairStyle = characters::HairStyle::Long;
    return l;
}

characters::CharacterLook TitanLook()
{
    characters::CharacterLook l = characters::HeroLook();
    l.name = "Titan";
    l.body = {.height = 1.06f, .width = 1.25f, .armLength = 1.02f};
    l.bulk = 1.35f;
    const Color suit{0.16f, 0.45f, 0.22f};
    l.top = l.sleeves = l.bottom = l.legs = suit;
    // Bare arms: this copies the skin colour as it is now, so a new skin tone would have to be set
    // above this line.
    l.forearms = l.skin;
    l.shoes = {0.55f, 0.57f, 0.6f};
    l.accent = {0.78f, 0.8f, 0.84f};
    // Without a cape the portrait takes its background from the accent colour.
    l.hasCape = false;
    l.hairStyle = characters::HairStyle::None;
    return l;
}

// Assembles one hero and returns his locomotion component. The order matters: AddHeroPowers comes
// late because it looks up the controller, the hit box from combat and the camera's follow target.
game::CharacterController& BuildHero(const characters::CharacterLook& look)
{
    Animator& animator = characters::BuildCharacter(look, HeroAnimatorController());
    GameObject& hero = animator.gameObject();
    hero.SetTag(std::string(game::Tags::Player));
    animator.SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
    animator.SetApplyRootMotion(true);

    characters::AddBody(hero, look.body);

    auto& controller = hero.AddComponent<game::CharacterController>();
    controller.UseRootMotion = false;
    controller.m_WalkMovementSpeed = kWalkSpeed;
    // Both ends of the range are equal, so he has a single running speed; the sprint burst scales
    // both.
    controller.m_RunMovementSpeed = {kRunSpeed, kRunSpeed};
    controller.m_AirMovementSpeed = kAirPush;
    // One ground checker serves every hero, so changing its settings through one of them changes
    // them for all.
    controller.m_Grounder = HeroGrounder();
    controller.m_GroundCheckDistance = characters::kGroundCheckDistance;
    controller.m_GroundCheckDistanceOffset = characters::kGroundCheckOffset;
    // Water is in the mask along with the ordinary ground, so the ground checks can meet its
    // surface as well.
    controller.GroundMask = LayerMask::GetMask({"Default", game::PhysicsLayers::WaterName});

    AddFootsteps(animator, look.body);
    // The camera's radial blur pulses as each boost starts.
    controller.OnBoostStarted.AddListener(&controller, [] {
        // The blur is looked up at each boost instead of being kept, so a boost works without one
        // in the scene.
        if (game::RadialBlur* blur = game::RadialBlur::Instance()) blur->Blur();
    });
    AddHeroCombat(hero);

    auto& input = hero.AddComponent<game::ControllerInputManager>();
    // Input holds the variable and not a camera, so the hero can be built before the camera rig
    // has published itself.
    input.m_Camera = CameraVariable();
    auto& sounds = hero.AddComponent<game::HeroSounds>();
    sounds.sounds = {{"jump", sounds::Family("jump"), kJumpVolume},
                     {"whoosh", sounds::Family("whoosh"), kWhooshVolume},
                     {"land", sounds::Family("land"), kLandVolume}};
    // Well below the lowest ground of every city (the water lies a little under the streets).
    hero.AddComponent<game::FallRecovery>().fallHeight = kFallHeight;

    auto& publisher = hero.AddComponent<game::TransformVarSet>();
    publisher.Reference = hero.transform();
    publisher.Hook = PlayerVariable();

    // Published from the root: hiding the meshes must not take their publishers down with them.
    auto& meshesPublisher = hero.AddComponent<game::TransformVarSet>();
    meshesPublisher.Reference = hero.transform().Find("Hips");
    meshesPublisher.Hook = PlayerMeshesVariable();
    auto& headPublisher = hero.AddComponent<game::TransformVarSet>();
    headPublisher.Reference = animator.GetBoneTransform(HumanBodyBones::Head);
    headPublisher.Hook = PlayerHeadVariable();

    // The name is a link: AddHeroPowers finds this child by it to hang the flight aim point, so
    // rename it in both places.
    GameObject& target = GameObject::Create("CameraLookAtPoint", hero.transform());
    target.transform().SetLocalPosition(kLookAtPoint);
    target.transform().SetLocalRotation(math::Euler(kLookAtPitch, 0, 0));
    auto& targetPublisher = target.AddComponent<game::TransformVarSet>();
    targetPublisher.Reference = target.transform();
    targetPublisher.Hook = CameraLookAtPointVariable();

    AddHeroPowers(animator);
    AddHeroInteraction(animator);
    return controller;
}

std::vector<std::shared_ptr<Template<game::CharacterController>>> MakeTemplates()
{
    // The templates follow the order of the definitions, which is what lets one index serve for
    // both. Each lambda captures its look by value and so does not lean on the list afterwards.
    std::vector<std::shared_ptr<Template<game::CharacterController>>> out;
    for (const HeroDefinition& d : HeroDefinitions())
        out.push_back(std::make_shared<Template<game::CharacterController>>(
            d.look.name, [look = d.look]() -> game::CharacterController& { return BuildHero(look); }));
    return out;
}

// --- Portraits ---
struct Canvas
{
    // Four bytes a pixel, in the order red, green, blue, alpha: 96 × 96 × 4 = 36,864 bytes, fully
    // transparent to begin with.
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kPortraitSize * kPortraitSize * 4, 0);
    // Replaces the pixel without blending, even for a translucent colour, and ignores points off
    // the canvas.
    void Put(int x, int y, Color c)
    {
        if (x < 0 || y < 0 || x >= kPortraitSize || y >= kPortraitSize) return;
        // Rows lie one after another: x = 10, y = 2 gives (2 × 96 + 10) × 4 = byte 808.
        uint8_t* p = &pixels[static_cast<size_t>((y * kPortraitSize + x) * 4)];
        for (int i = 0; i < 4; ++i)
        {
            const float v = i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a;
            // Clamping keeps the value within a byte, and the added half rounds to the nearest:
            // 0.5 gives 128, and 1 gives 255.5, cut to 255.
            p[i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    /// Fills where `inside(x, y)` holds; rows counted from the top.
    template <class F>
    void Fill(Color c, F inside)
    {
        // The half added to each coordinate tests the pixel's centre, so shapes sit evenly about
        // the middle of the picture.
        for (int y = 0; y < kPortraitSize; ++y)
            for (int x = 0; x < kPortraitSize; ++x)
                if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) Put(x, y, c);
    }
};

// Scales the colour and leaves the alpha alone; a factor above 1 may overshoot, which Put clamps.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
} // namespace

const std::vector<HeroDefinition>& HeroDefinitions()
{
    // A hero's place here is his index for the templates and the character list, so a new one put
    // in the middle shifts those after him.
    static const std::vector<HeroDefinition> heroes = [] {
        characters::CharacterLook aegis = characters::HeroLook();
        aegis.name = "Aegis";
        return std::vector<HeroDefinition>{
            {aegis, true, false, 0, "The city's shield: steady, strong and fast in the air."},
            {NovaLook(), false, false, 500, "Quick on her feet, quicker in the sky."},
            {TitanLook(), false, true, 800, "Slow to anger, impossible to stop."},
        };
    }();
    return heroes;
}

std::shared_ptr<Template<game::CharacterController>> HeroTemplate(size_t index)
{
    static const auto templates = MakeTemplates();
    // An index past the last hero throws std::out_of_range.
    return templates.at(index);
}

std::shared_ptr<Sprite> Portrait(const characters::CharacterLook& look)
{
    // Painted from back to front, each fill covering what lies under it, so the order of the steps
    // is the order of depth. Shapes are fractions of the side s and scale with kPortraitSize.
    Canvas c;
    const float s = kPortraitSize;
    const Color back = look.hasCape ? look.cape : look.accent;
    c.Fill(Shade(back, 0.8f), [](float, float) { return true; });
    // Shoulders and chest, then the neck, the head and the hair.
    c.Fill(look.top, [&](float x, float y) {
        // An ellipse centred below the picture, at row 100.8 of 96, so only its upper part shows:
        // the shoulders begin near row 60.5.
        const float dx = (x - s * 0.5f) / (s * 0.46f), dy = (y - s * 1.05f) / (s * 0.42f);
        return dx * dx + dy * dy < 1;
    });
    if (look.emblem)
        c.Fill(look.accent, [&](float x, float y) { return std::abs(x - s * 0.5f) + std::abs(y - s * 0.86f) < s * 0.09f; });
    // The neck spans rows 48 to 65.3. The head ends near 58.6 and the shoulders begin near 60.5,
    // so it bridges the gap between them.
    c.Fill(Shade(look.skin, 0.9f), [&](float x, float y) { return std::abs(x - s * 0.5f) < s * 0.08f && y > s * 0.5f && y < s * 0.68f; });
    c.Fill(look.skin, [&](float x, float y) {
        const float dx = (x - s * 0.5f) / (s * 0.17f), dy = (y - s * 0.4f) / (s * 0.21f);
        return dx * dx + dy * dy < 1;
    });
    if (look.hairStyle != characters::HairStyle::None)
    {
        const bool longHair = look.hairStyle == characters::HairStyle::Long;
        c.Fill(look.hair, [&](float x, float y) {
            const float dx = (x - s * 0.5f) / (s * 0.19f), dy = (y - s * 0.36f) / (s * 0.23f);
            // The hair's ellipse is a little larger than the head's and is cut off at row 28.8,
            // which leaves the face free.
            const bool cap = dx * dx + dy * dy < 1 && y < s * 0.3f;
            // Long hair adds two strands, 12.5 to 21.1 pixels either side of the middle. The head
            // is 16.3 wide on each side, so they overlap its edges.
            const bool sides = longHair && std::abs(x - s * 0.5f) > s * 0.13f && std::abs(x - s * 0.5f) < s * 0.22f &&
                               y > s * 0.22f && y < s * 0.62f;
            return cap || sides;
        });
    }
    // The pixels are moved out, so the canvas must not be drawn on after this.
    return Sprite::Create(Texture::FromPixels(kPortraitSize, kPortraitSize, std::move(c.pixels)), {}, {},
                          look.name + " Portrait");
}
} // namespace content::hero
