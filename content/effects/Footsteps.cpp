#include "content/effects/Footsteps.h"

#include "content/audio/Sounds.h"
#include "core/AudioClipsList.h"
#include "effects/StepTrigger.h"
#include "effects/StepsManager.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"

#include <algorithm>
#include <cmath>

namespace content
{
using namespace platform;
using B = HumanBodyBones;

namespace
{
// --- Tunables ---
// The sole's centre below and ahead of the ankle, against the standard figure (the shoe's box). [Units: m]
constexpr float kSoleDrop = 0.08f;
constexpr float kSoleAhead = 0.055f;
// The trigger reaches a few centimetres below the sole, so the contact comes while the sole is
// still above the ground and the ray down finds it. [Units: m]
constexpr float kTriggerRadius = 0.055f;
constexpr float kTriggerLift = 0.035f;
// Prints stay this long, fading out. [Units: s]
constexpr float kTrackLife = 6;
// Steps sound at full step volume up to about the camera's distance behind the hero. [Units: m]
constexpr float kStepNear = 5;
constexpr float kTrackSize = 0.3f;
constexpr int kMarkSize = 32;
const Color kDustColor{0.62f, 0.57f, 0.5f, 0.45f};
const Color kTrackColor{0.78f, 0.72f, 0.62f, 0.7f};

// A shoe print seen from above, toe up: a rounded sole and a heel, soft-edged.
std::shared_ptr<Texture> FootprintTexture()
{
    static const auto texture = [] {
        std::vector<uint8_t> alpha(kMarkSize * kMarkSize);
        const auto blob = [](float x, float y, float cx, float cy, float rx, float ry) {
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            return std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 4.0f, 0.0f, 1.0f);
        };
        for (int row = 0; row < kMarkSize; ++row)
            for (int col = 0; col < kMarkSize; ++col)
            {
                const float x = (static_cast<float>(col) + 0.5f) / kMarkSize;
                const float y = 1.0f - (static_cast<float>(row) + 0.5f) / kMarkSize; // up is the toe
                const float a = std::max(blob(x, y, 0.5f, 0.66f, 0.17f, 0.27f), blob(x, y, 0.5f, 0.2f, 0.13f, 0.14f));
                alpha[static_cast<size_t>(row * kMarkSize + col)] = static_cast<uint8_t>(a * 255.0f);
            }
        auto t = Texture::FromAlpha(kMarkSize, kMarkSize, alpha);
        t->wrap = Texture::Wrap::Clamp;
        return t;
    }();
    return texture;
}

ParticleSystem& Effect(const char* name)
{
    auto& ps = GameObject::Create(name).AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = false;
    ps.rateOverTime = 0;
    ps.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps.maxParticles = 240;
    return ps;
}

const std::shared_ptr<Template<ParticleSystem>>& DustTemplate()
{
    static const auto dust = std::make_shared<Template<ParticleSystem>>("StepDust", []() -> ParticleSystem& {
        ParticleSystem& ps = Effect("StepDust");
        ps.shape = ParticleSystem::Shape::Sphere;
        ps.shapeRadius = 0.06f;
        ps.startLifetime = {0.5f, 0.9f};
        ps.startSpeed = {0.2f, 0.7f};
        ps.startSize = {0.12f, 0.22f};
        ps.startColor = kDustColor;
        ps.endColor = {1, 1, 1, 0};
        ps.endSize = 3;
        ps.drag = 3;
        ps.gravityModifier = -0.03f; // the puff drifts up a little
        return ps;
    });
    return dust;
}

const std::shared_ptr<Template<ParticleSystem>>& TracksTemplate()
{
    static const auto tracks = std::make_shared<Template<ParticleSystem>>("StepTracks", []() -> ParticleSystem& {
        ParticleSystem& ps = Effect("StepTracks");
        ps.startLifetime = kTrackLife;
        ps.startSpeed = 0;
        ps.startSize = kTrackSize;
        ps.startColor = kTrackColor;
        ps.endColor = {1, 1, 1, 0};
        ps.alignment = ParticleSystem::Alignment::World;
        ps.texture = FootprintTexture();
        return ps;
    });
    return tracks;
}

const std::shared_ptr<game::AudioClipsList>& StepSounds()
{
    static const auto list = [] {
        auto l = std::make_shared<game::AudioClipsList>();
        l->Description = "Footsteps on streets and roofs";
        l->Data = sounds::Family("footstep_ground");
        return l;
    }();
    return list;
}
} // namespace

void AddFootsteps(Animator& character, const characters::BodyProportions& body)
{
    GameObject& root = character.gameObject();
    auto& manager = root.AddComponent<game::StepsManager>();
    manager.Tracks = TracksTemplate();
    manager.Dust = DustTemplate();
    manager.sounds = StepSounds();
    manager.GroundLayer = DefaultRaycastLayers;
    // The skeleton is bound when the character wakes; the feet are needed before that.
    character.Rebind();

    for (const B bone : {B::LeftFoot, B::RightFoot})
    {
        Transform* ankle = character.GetBoneTransform(bone);
        if (!ankle) continue;
        GameObject& sole = GameObject::Create(bone == B::LeftFoot ? "LeftStep" : "RightStep", *ankle);
        sole.transform().SetLocalPosition({0, -kSoleDrop * body.height, kSoleAhead * body.height});
        auto& trigger = sole.AddComponent<SphereCollider>();
        trigger.SetRadius(kTriggerRadius);
        trigger.SetCenter({0, kTriggerLift, 0});
        auto& audio = sole.AddComponent<AudioSource>();
        audio.playOnAwake = false;
        audio.minDistance = kStepNear;
        auto& foot = sole.AddComponent<game::StepTrigger>();
        foot.m_StepsManager = manager;
        foot.StepAudio = audio;
        foot.m_Trigger = trigger;
    }
}
} // namespace content
