#include "content/characters/CivilianClips.h"

#include "content/characters/ClipKeyer.h"
#include "content/characters/Skeleton.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace content::characters
{
using namespace platform;

namespace
{
std::shared_ptr<AnimationClip> Make(const char* name, float length)
{
    auto c = std::make_shared<AnimationClip>(name, length, true);
    c->SetInterpolation(AnimationClip::Interpolation::Ease);
    return c;
}

// Sitting on the ground, leaning back on the right hand, the left hand on a hurt knee; the head
// rocks with each breath.
std::shared_ptr<AnimationClip> Injured()
{
    auto c = Make("Injured", 3);
    Keyer k(*c);
    const float sit = -HipsHeight({}) + 0.14f;
    for (const float t : {0.0f, 1.5f, 3.0f})
    {
        const float breath = t == 1.5f ? 1.0f : 0.0f;
        k.Body(t, {.spine = 14 + 4 * breath, .chest = 8, .head = 12 - 6 * breath, .twist = -10, .hips = {0, sit, 0},
                   .hipsPitch = -24});
        k.Legs(t, {-62, 78, -10, 6}, {-70, 12, 10, 10});
        k.Arms(t, {-58, 18, -44 - 6 * breath}, {42, 22, -8});
    }
    return c;
}

// Flat on the back, arms out, one knee up, the head turned aside.
std::shared_ptr<AnimationClip> Fallen()
{
    auto c = Make("Fallen", 4);
    Keyer k(*c);
    const float lie = -HipsHeight({}) + 0.12f;
    for (const float t : {0.0f, 2.0f, 4.0f})
    {
        const float stir = t == 2.0f ? 1.0f : 0.0f;
        k.Body(t, {.spine = 0, .chest = -2, .head = 4 * stir, .twist = 0, .hipsYaw = 0, .hips = {0, lie, 0},
                   .hipsPitch = -86});
        k.Legs(t, {-48, 70, -20, 8}, {-4, 6, 10, 14});
        k.Arms(t, {-8 - 4 * stir, 62, -20}, {-4, 48, -30});
    }
    return c;
}

// Folded over the shoulder: the pelvis on the root, the upper body and the legs hanging on either
// side (the carry rig lets the arms and head hang to the ground).
std::shared_ptr<AnimationClip> Carry()
{
    auto c = Make("Carry", 0.8f);
    Keyer k(*c);
    const float pelvis = -HipsHeight({});
    for (const float t : {0.0f, 0.4f, 0.8f})
    {
        const float bob = t == 0.4f ? 1.0f : 0.0f;
        k.Body(t, {.spine = 38 + 4 * bob, .chest = 30, .head = 20, .hips = {0, pelvis, 0}});
        k.Legs(t, {-80 + 6 * bob, 52, 10, 4}, {-74 - 6 * bob, 58, 10, 4});
        k.Arms(t, {-30, 10, -12}, {-30, 10, -12});
    }
    return c;
}

// On his feet again, waving with the right hand.
std::shared_ptr<AnimationClip> ThankU()
{
    auto c = Make("ThankU", 1.2f);
    Keyer k(*c);
    for (const float t : {0.0f, 0.3f, 0.6f, 0.9f, 1.2f})
    {
        const int step = static_cast<int>(t / 0.3f + 0.5f);
        const float wave = step % 2 == 0 ? 1.0f : -1.0f;
        k.Body(t, {.spine = 2, .chest = -4, .head = -6});
        k.Legs(t, {0, 2, -2, 4}, {0, 2, -2, 4});
        k.Arms(t, {4, 10, -14}, {-150, 20 + 18 * wave, -30});
    }
    return c;
}
} // namespace

std::shared_ptr<AnimatorController> CivilianAnimatorController()
{
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("Civilian");
        AnimatorControllerLayer& layer = c->AddLayer("Base Layer");
        layer.AddState("Injured", Injured());
        layer.AddState("Fallen", Fallen());
        layer.AddState("Carry", Carry());
        layer.AddState("ThankU", ThankU());
        return c;
    }();
    return controller;
}
} // namespace content::characters
