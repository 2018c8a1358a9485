/*
 * Lines up the hero and every thug and civilian look in one scene and steps them through the
 * ground and thug clips. BuildGallery sets the stage, builds the characters on one controller and
 * hands them to a director, which then cross-fades each of them by state name on a timer.
 * Controller states and the director's list both come from GalleryClips, so names and order agree.
 * The scene registration passes BuildGallery on as a function and does not call it.
 */
#include "content/characters/CharacterGallery.h"

#include "content/characters/CharacterBuilder.h"
#include "content/characters/GroundClips.h"
#include "content/characters/ThugClips.h"
#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <vector>

namespace content::characters
{
using namespace platform;

namespace
{
// Seconds each character keeps a clip before moving on to the next.
constexpr float kClipSeconds = 2.5f;
constexpr float kCrossFade = 0.25f;
constexpr float kSpacing = 1.5f;
// One-shot clips replay after this many of their lengths.
constexpr float kReplayAfter = 1.6f;

/// Moves every character on to its next clip at a steady pace, each one clip ahead of its left
/// neighbour, so that at any time the row shows different clips.
class GalleryDirector : public Component
{
public:
    std::vector<Ref<Animator>> characters;
    // State names in the controller. Must not be empty once there are characters, because Show
    // divides by its size.
    std::vector<std::string> clips;

    // Reads both lists, so they have to be filled before this runs.
    void Start() override { Show(); }
    void Update() override
    {
        m_elapsed += Time::DeltaTime();
        if (m_elapsed < kClipSeconds) return;
        // Subtracting keeps the overshoot, so the pace doesn't drift: a change at 2.6 s leaves 0.1
        // s on the clock. A longer frame still moves on by one clip.
        m_elapsed -= kClipSeconds;
        ++m_round;
        Show();
    }

private:
    void Show()
    {
        // The index wraps: with 10 clips, character 3 in round 8 shows clip 1. A reference that
        // yields null is skipped without shifting its neighbours' clips.
        for (size_t i = 0; i < characters.size(); ++i)
            if (Animator* a = characters[i].Get())
                a->CrossFadeInFixedTime(clips[(m_round + i) % clips.size()], m_round == 0 ? 0.0f : kCrossFade);
    }
    float m_elapsed = 0;
    // Zero marks the first showing, which cuts to the clip with no fade.
    size_t m_round = 0;
};

std::vector<std::shared_ptr<AnimationClip>> GalleryClips()
{
    std::vector<std::shared_ptr<AnimationClip>> clips = GroundMovementClips().All();
    for (auto& clip : StreetThugClips().All()) clips.push_back(clip);
    return clips;
}

std::shared_ptr<AnimatorController> GalleryController()
{
    auto c = std::make_shared<AnimatorController>("Gallery");
    auto& layer = c->AddLayer("Base");
    for (const auto& clip : GalleryClips())
    {
        auto& state = layer.AddState(clip->Name(), clip);
        // Without this transition to itself a one-shot would play once per turn. A 1 s clip
        // restarts at 1.6 s, a pause of 0.6 s.
        if (!clip->Loop()) state.AddTransition(clip->Name()).ExitTime(kReplayAfter).FixedDuration(kCrossFade);
    }
    return c;
}

void BuildGallery()
{
    BuildGalleryStage({0, 1.9f, -7.5f}, {0, 0.95f, 0});

    std::vector<CharacterLook> looks{HeroLook()};
    for (int i = 0; i < kThugLooks; ++i) looks.push_back(ThugLook(i));
    for (int i = 0; i < kCivilianLooks; ++i) looks.push_back(CivilianLook(i));

    auto& director = GameObject::Create("Director").AddComponent<GalleryDirector>();
    for (const auto& clip : GalleryClips()) director.clips.push_back(clip->Name());
    const auto controller = GalleryController();
    // Centres the row on x = 0. Seven looks give -1.5 * 6 / 2 = -4.5, so they stand from -4.5 to
    // 4.5.
    const float first = -kSpacing * static_cast<float>(looks.size() - 1) / 2;
    for (size_t i = 0; i < looks.size(); ++i)
    {
        Animator& a = BuildCharacter(looks[i], controller);
        // Three-quarter view toward the camera; moves play on the spot.
        a.transform().SetPosition({first + kSpacing * static_cast<float>(i), 0, 0});
        // Characters face +Z and the camera is on the -Z side: 180 degrees turns them to it, the
        // other 35 give the angle.
        a.transform().SetRotation(math::Euler(0, 215, 0));
        director.characters.push_back(Ref<Animator>(a));
    }
}
} // namespace

void BuildGalleryStage(const Vector3& camera, const Vector3& target)
{
    RenderSettings::SetAmbientLight({0.42f, 0.45f, 0.5f});

    auto& sun = GameObject::Create("Sun");
    sun.transform().SetRotation(math::Euler(50, 30, 0));
    sun.AddComponent<Light>();

    auto& ground = GameObject::Create("Ground");
    ground.AddComponent<MeshRenderer>(Mesh::Plane({30, 30}), Material::Create({0.45f, 0.5f, 0.42f}));

    auto& cameraObject = GameObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition(camera);
    cameraObject.transform().LookAt(target);
    cameraObject.AddComponent<Camera>().SetFieldOfView(45);
}

void RegisterCharacterGallery(int buildIndex) { SceneManager::Register("character-gallery", buildIndex, BuildGallery); }
} // namespace content::characters
