/*
 * Builds the movement clips for characters on foot from key poses and blends six of them by
 * direction. Walk and Run fill in a Stride and let KeyCycle lay it out over both halves of the
 * cycle; the other builders key their poses directly. The walk, run and strafe loops also get a
 * root velocity, while idle, jump, fall and land only pose the body. GroundMovementClips keeps the
 * one set that Build makes, and GroundLocomotionTree draws on it.
 */
#include "content/characters/GroundClips.h"

#include "content/characters/ClipKeyer.h"

namespace content::characters
{
using namespace platform;
using B = HumanBodyBones;
using Interp = AnimationClip::Interpolation;

namespace
{
// Speeds of the moves (root motion). [Units: m/s]
constexpr float kWalkSpeed = 1.5f;
constexpr float kRunSpeed = 5.0f;
constexpr float kBackSpeed = 1.3f;
constexpr float kStrafeSpeed = 1.5f;
// Cycle lengths. [Units: s]
constexpr float kIdleCycle = 2.4f;
// Speed times cycle gives the ground covered: the walk does 1.5 m per cycle, so 0.75 m per step,
// about the distance between its feet at contact. Change a speed without its cycle or leg angles
// and the feet slide.
constexpr float kWalkCycle = 1.0f;
constexpr float kRunCycle = 0.7f;
constexpr float kBackCycle = 1.1f;
constexpr float kStrafeCycle = 1.0f;

std::shared_ptr<AnimationClip> Idle()
{
    auto c = std::make_shared<AnimationClip>("Idle", kIdleCycle, true);
    Keyer k(*c);
    // Breathing and a slow look around.
    k.Body(0, {.spine = 2, .chest = 0, .head = 0});
    k.Body(1.2f, {.spine = 2, .chest = -3, .head = -3, .twist = 2, .hips = {0, 0.006f, 0}});
    k.Legs(0, {0, 3, -3, 4}, {0, 3, -3, 4});
    k.Legs(1.2f, {0, 4, -4, 4}, {0, 2, -2, 4});
    k.Arms(0, {2, 8, -12}, {2, 8, -12});
    k.Arms(1.2f, {0, 10, -16}, {0, 9, -14});
    return c;
}

// One stride pair: contact with the lead foot, then passing over it. `lead` true is the left.
struct Stride
{
    // The left leg goes through leadContact, stance, trailContact and swing, a quarter of a cycle
    // apart. The right leg runs half a cycle behind.
    Leg leadContact, trailContact, stance, swing;
    Arm forward, back, passing;
    // Drops are in metres, positive downwards. These numbers have no defaults, so a builder must
    // set them all before KeyCycle reads them.
    float contactDrop, passingDrop, hipsYaw, twist, lean;
};

void KeyCycle(AnimationClip& c, const Stride& s, bool backwards)
{
    Keyer k(c, backwards);
    const float L = c.Length();
    for (int half = 0; half < 2; ++half)
    {
        const bool left = half == 0;
        // For a 1 s walk the keys fall at 0, 0.25, 0.5 and 0.75. `backwards` does not change these
        // times; it is only handed to the Keyer.
        const float t0 = half * L / 2, t1 = t0 + L / 4;
        const float side = left ? 1.0f : -1.0f;
        // Contact: lead leg ahead, the opposite arm forward, hips turned with the lead leg.
        k.Legs(t0, left ? s.leadContact : s.trailContact, left ? s.trailContact : s.leadContact);
        k.Arms(t0, left ? s.back : s.forward, left ? s.forward : s.back);
        // Twist runs against the hips: with the left leg ahead, the run has hips yaw 7 and twist
        // -12, so the shoulders counter the stride. The head takes back 0.6 of the lean, -7.2 for
        // the run's 12, to keep the face up.
        k.Body(t0, {.spine = s.lean, .chest = 0, .head = -s.lean * 0.6f, .twist = -side * s.twist,
                    .hipsYaw = side * s.hipsYaw, .hips = {0, -s.contactDrop, 0}});
        // Passing: standing on the lead leg while the other swings through.
        k.Legs(t1, left ? s.stance : s.swing, left ? s.swing : s.stance);
        k.Arms(t1, s.passing, s.passing);
        k.Body(t1, {.spine = s.lean, .chest = 0, .head = -s.lean * 0.6f, .hips = {0, -s.passingDrop, 0}});
    }
}

std::shared_ptr<AnimationClip> Walk(const char* name, float length, bool backwards)
{
    auto c = std::make_shared<AnimationClip>(name, length, true);
    Stride s;
    // The first three angles add up to the tilt of the sole: -25 + 5 + 0 = -20 lifts the toes, 20
    // + 15 - 5 = 30 stands on them, and the stance's 0 + 5 - 5 = 0 is flat.
    s.leadContact = {-25, 5, 0, 2};   // heel strike, toes up
    s.trailContact = {20, 15, -5, 2}; // heel off, on the toes
    s.stance = {0, 5, -5, 2};
    s.swing = {-12, 40, -18, 2};
    s.forward = {-18, 8, -25};
    s.back = {18, 8, -10};
    s.passing = {0, 8, -15};
    s.contactDrop = 0.035f;
    // Negative, so the hips rise 1 cm above rest as they pass over the nearly straight leg.
    s.passingDrop = -0.01f;
    s.hipsYaw = 5;
    s.twist = 8;
    s.lean = backwards ? -2.0f : 3.0f;
    KeyCycle(*c, s, backwards);
    // The speed follows `backwards` but the length comes from the caller, so Build must pass the
    // matching cycle.
    c->RootVelocity({0, 0, backwards ? -kBackSpeed : kWalkSpeed});
    return c;
}

std::shared_ptr<AnimationClip> Run()
{
    auto c = std::make_shared<AnimationClip>("Run", kRunCycle, true);
    Stride s;
    s.leadContact = {-32, 22, -5, 1};
    s.trailContact = {35, 55, -20, 1};
    s.stance = {5, 35, -40, 1};
    s.swing = {-50, 105, -40, 1};
    s.forward = {-45, 10, -90};
    s.back = {40, 12, -70};
    s.passing = {-5, 12, -85};
    s.contactDrop = 0.03f;
    // Unlike the walk, the run sinks deepest in passing, as the standing knee stays bent by 35
    // degrees.
    s.passingDrop = 0.045f;
    s.hipsYaw = 7;
    s.twist = 12;
    s.lean = 12;
    KeyCycle(*c, s, false);
    c->RootVelocity({0, 0, kRunSpeed});
    return c;
}

std::shared_ptr<AnimationClip> StrafeRight()
{
    auto c = std::make_shared<AnimationClip>("StrafeRight", kStrafeCycle, true);
    Keyer k(*c);
    const float L = kStrafeCycle;
    // Wide stance, left foot drawn in, feet together, right foot steps out.
    k.Legs(0, {0, 8, -8, 12}, {0, 8, -8, 12});
    // The last angle, the spread, carries the step: from 12 on both sides the left closes to 0,
    // both meet at 0, then the right reaches out to 10. The knee at 35 lifts the moving foot
    // clear.
    k.Legs(L * 0.25f, {-15, 35, -10, 0}, {0, 5, -5, 4});
    k.Legs(L * 0.5f, {0, 5, -5, 0}, {0, 5, -5, 0});
    k.Legs(L * 0.75f, {0, 5, -5, 6}, {-15, 35, -10, 10});
    for (float t : {0.0f, L * 0.5f}) k.Arms(t, {4, 12, -20}, {4, 12, -20});
    for (float t : {L * 0.25f, L * 0.75f}) k.Arms(t, {0, 14, -25}, {0, 14, -25});
    k.Body(0, {.spine = 3, .hips = {0, -0.03f, 0}});
    k.Body(L * 0.25f, {.spine = 3, .hips = {0, -0.01f, 0}});
    k.Body(L * 0.5f, {.spine = 3, .hips = {0, 0, 0}});
    k.Body(L * 0.75f, {.spine = 3, .hips = {0, -0.01f, 0}});
    c->RootVelocity({kStrafeSpeed, 0, 0});
    return c;
}

std::shared_ptr<AnimationClip> Jump()
{
    auto c = std::make_shared<AnimationClip>("Jump", 0.7f, false);
    c->SetInterpolation(Interp::Ease);
    Keyer k(*c);
    // Crouch, push off with the arms swinging up, tuck, hold while rising.
    k.Body(0, {.spine = 20, .chest = 5, .head = -18, .hips = {0, -0.15f, 0}});
    k.Legs(0, {-40, 70, -30, 3}, {-40, 70, -30, 3});
    k.Arms(0, {45, 10, -10}, {45, 10, -10});
    k.Body(0.15f, {.spine = 0, .chest = -5, .head = 0, .hips = {0, 0.06f, 0}});
    k.Legs(0.15f, {-5, 5, 35, 2}, {-5, 5, 35, 2});
    k.Arms(0.15f, {-150, 15, -20}, {-150, 15, -20});
    k.Body(0.4f, {.spine = 5, .head = -5});
    // The left leg leads from here on, as it does in Fall's first key, so the legs need not swap
    // when the fall follows.
    k.Legs(0.4f, {-60, 90, 10, 4}, {-25, 70, 20, 4});
    k.Arms(0.4f, {-110, 30, -40}, {-110, 30, -40});
    k.Body(0.7f, {.spine = 3, .head = -3});
    k.Legs(0.7f, {-45, 70, 10, 4}, {-15, 50, 20, 4});
    k.Arms(0.7f, {-70, 40, -30}, {-70, 40, -30});
    return c;
}

std::shared_ptr<AnimationClip> Fall()
{
    auto c = std::make_shared<AnimationClip>("Fall", 0.9f, true);
    Keyer k(*c);
    // Arms up and out, legs treading the air.
    k.Body(0, {.spine = -8, .chest = -4, .head = 5, .twist = 3});
    k.Legs(0, {-25, 40, 10, 6}, {-5, 20, 15, 6});
    k.Arms(0, {-20, 110, -30}, {-10, 100, -20});
    k.Body(0.45f, {.spine = -8, .chest = -4, .head = 5, .twist = -3});
    k.Legs(0.45f, {-5, 20, 15, 6}, {-25, 40, 10, 6});
    k.Arms(0.45f, {-10, 100, -20}, {-20, 115, -35});
    return c;
}

std::shared_ptr<AnimationClip> Land()
{
    auto c = std::make_shared<AnimationClip>("Land", 0.6f, false);
    c->SetInterpolation(Interp::Ease);
    Keyer k(*c);
    // Feet meet the ground, the knees take the weight, then up to standing.
    k.Body(0, {.spine = 5, .head = -3, .hips = {0, -0.05f, 0}});
    k.Legs(0, {-20, 30, -10, 4}, {-20, 30, -10, 4});
    k.Arms(0, {-40, 40, -20}, {-40, 40, -20});
    // The drop has to fit the leg bend in the next call, or the feet float or sink. With the
    // standard 0.44 m thigh 55 degrees forward and the 0.42 m shin 40 back, the legs reach 0.57 m
    // of their 0.86, about 0.29 less.
    k.Body(0.12f, {.spine = 30, .chest = 10, .head = -30, .hips = {0, -0.28f, 0}});
    k.Legs(0.12f, {-55, 95, -40, 6}, {-55, 95, -40, 6});
    k.Arms(0.12f, {-35, 25, -30}, {-35, 25, -30});
    k.Body(0.3f, {.spine = 25, .chest = 8, .head = -25, .hips = {0, -0.22f, 0}});
    k.Legs(0.3f, {-45, 80, -35, 6}, {-45, 80, -35, 6});
    k.Arms(0.3f, {-20, 20, -25}, {-20, 20, -25});
    k.Body(0.45f, {.spine = 8, .chest = 2, .head = -6, .hips = {0, -0.045f, 0}});
    k.Legs(0.45f, {-20, 35, -15, 5}, {-20, 35, -15, 5});
    k.Arms(0.45f, {-5, 12, -15}, {-5, 12, -15});
    k.Body(0.6f, {.spine = 2});
    k.Legs(0.6f, {0, 3, -3, 4}, {0, 3, -3, 4});
    k.Arms(0.6f, {2, 8, -12}, {2, 8, -12});
    return c;
}

GroundClips Build()
{
    GroundClips g;
    g.idle = Idle();
    g.walk = Walk("Walk", kWalkCycle, false);
    g.run = Run();
    g.walkBack = Walk("WalkBack", kBackCycle, true);
    g.strafeRight = StrafeRight();
    // Mirrors the finished strafeRight, so it must stay below it.
    g.strafeLeft = g.strafeRight->Mirrored("StrafeLeft");
    g.jump = Jump();
    g.fall = Fall();
    g.land = Land();
    return g;
}
} // namespace

std::vector<std::shared_ptr<AnimationClip>> GroundClips::All() const
{
    return {idle, walk, run, walkBack, strafeLeft, strafeRight, jump, fall, land};
}

const GroundClips& GroundMovementClips()
{
    // The first call builds the set and later calls return the same one. The thugs' stance tree
    // takes its run from here too, so a change to the run reaches both.
    static const GroundClips clips = Build();
    return clips;
}

std::shared_ptr<BlendTree> GroundLocomotionTree()
{
    const GroundClips& g = GroundMovementClips();
    // Only the forward direction has a faster clip at 1; backwards and sideways end at 0.5.
    return BlendTree::Make2D("Turn", "Forward",
                             {{g.idle, {0, 0}},
                              {g.walk, {0, 0.5f}},
                              {g.run, {0, 1}},
                              {g.walkBack, {0, -0.5f}},
                              {g.strafeLeft, {-0.5f, 0}},
                              {g.strafeRight, {0.5f, 0}}});
}
} // namespace content::characters
