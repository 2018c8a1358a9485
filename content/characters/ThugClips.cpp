#include "content/characters/ThugClips.h"

#include "content/characters/ClipKeyer.h"
#include "content/characters/GroundClips.h"

namespace content::characters
{
using namespace platform;
using Interp = AnimationClip::Interpolation;

namespace
{
// --- The street stance: squarer and lower than the hero's, chin down, fists by the cheeks ---
constexpr Leg kLeadLeg{-14, 28, -12, 9};
constexpr Leg kRearLeg{12, 26, -36, 9};
constexpr Arm kFist{-52, 18, -112};
constexpr Torso kStance{.spine = 10, .chest = 4, .head = -10, .twist = -4, .hipsYaw = 6, .hips = {0, -0.08f, 0}};

// Shuffle speeds (root motion) and cycle lengths. [Units: m/s, s]
constexpr float kShuffleSpeed = 1.4f;
constexpr float kShuffleBackSpeed = 1.1f;
constexpr float kShuffleCycle = 0.8f;
/// The quick shuffles to the sides and back play this much faster.
constexpr float kQuickShuffle = 1.7f;

struct Frame
{
    Torso body = kStance;
    Arm left = kFist, right = kFist;
    Leg leadLeg = kLeadLeg, rearLeg = kRearLeg;
};

void Key(Keyer& k, float t, const Frame& f)
{
    k.Body(t, f.body);
    k.Arms(t, f.left, f.right);
    k.Legs(t, f.leadLeg, f.rearLeg);
}

std::shared_ptr<AnimationClip> Make(const char* name, float length, bool loop = false)
{
    auto c = std::make_shared<AnimationClip>(name, length, loop);
    c->SetInterpolation(loop ? Interp::Spline : Interp::Ease);
    return c;
}

/// A step in by the blow and back out by the end, so a thug keeps his distance. [Units: m]
void StepIn(AnimationClip& c, float strikeAt, float distance)
{
    c.RootKey(0, Vector3(0));
    c.RootKey(strikeAt, {0, 0, distance});
    c.RootKey(c.Length(), {0, 0, distance * 0.6f});
}

std::shared_ptr<AnimationClip> Stance()
{
    auto c = Make("ThugStance", 0.8f, true);
    Keyer k(*c);
    Key(k, 0, {});
    // Down into the knees, fists rolling a little.
    Frame low;
    low.body.hips = {0, -0.12f, 0};
    low.body.twist = 2;
    low.leadLeg.knee += 8;
    low.rearLeg.knee += 8;
    low.left.elbow = -118;
    low.right.swing = -46;
    Key(k, 0.4f, low);
    return c;
}

/// Steps of the stance along `axis`: the lead foot reaches, the rear one follows.
std::shared_ptr<AnimationClip> Shuffle(const char* name, Vector3 velocity, float reach, float side)
{
    auto c = Make(name, kShuffleCycle, true);
    Keyer k(*c);
    const float L = kShuffleCycle;
    for (int half = 0; half < 2; ++half)
    {
        const float t0 = half * L / 2;
        Frame step;
        step.leadLeg.thigh += reach;
        step.leadLeg.spread += side;
        step.leadLeg.knee -= 6;
        step.body.hips.y = -0.07f;
        Key(k, t0, step);
        Frame gather;
        gather.rearLeg.thigh -= reach * 0.6f;
        gather.rearLeg.spread -= side * 0.5f;
        gather.rearLeg.knee += 14;
        gather.body.hips.y = -0.1f;
        Key(k, t0 + L / 4, gather);
    }
    c->RootVelocity(velocity);
    return c;
}

std::shared_ptr<AnimationClip> Detect()
{
    auto c = Make("Detect", 1.0f);
    Keyer k(*c);
    k.Body(0, {.spine = 2});
    k.Arms(0, {2, 8, -12}, {2, 8, -12});
    k.Legs(0, {0, 3, -3, 4}, {0, 3, -3, 4});
    // A start: up on the toes, head back, arms flung out.
    k.Body(0.15f, {.spine = -10, .chest = -8, .head = 12, .hips = {0, 0.03f, -0.03f}});
    k.Arms(0.15f, {-20, 50, -30}, {-20, 50, -30});
    k.Legs(0.15f, {-4, 2, 6, 6}, {4, 2, 4, 6});
    // Points at him with the right arm, leaning in.
    k.Body(0.45f, {.spine = 12, .chest = 4, .head = -8, .twist = -12, .hips = {0, -0.04f, 0.04f}});
    k.Arms(0.45f, {-30, 20, -70}, {-92, 8, -4});
    k.Legs(0.45f, {-18, 22, -4, 8}, {10, 18, -28, 8});
    k.Body(0.7f, {.spine = 12, .chest = 4, .head = -8, .twist = -10, .hips = {0, -0.05f, 0.04f}});
    k.Arms(0.7f, {-30, 20, -70}, {-88, 8, -8});
    // ...and raises the fists.
    k.Body(1.0f, kStance);
    k.Arms(1.0f, kFist, kFist);
    k.Legs(1.0f, kLeadLeg, kRearLeg);
    return c;
}

std::shared_ptr<AnimationClip> DetectFromBack()
{
    auto c = Make("DetectFromBack", 1.1f);
    Keyer k(*c);
    k.Body(0, {.spine = 2});
    k.Arms(0, {2, 8, -12}, {2, 8, -12});
    k.Legs(0, {0, 3, -3, 4}, {0, 3, -3, 4});
    // A jolt, then the whole upper body wrenches round to the right to look behind.
    k.Body(0.12f, {.spine = 8, .chest = 6, .head = -6, .hips = {0, -0.05f, 0}});
    k.Arms(0.12f, {-30, 30, -60}, {-30, 30, -60});
    k.Body(0.4f, {.spine = 4, .head = 6, .twist = 60, .hipsYaw = 40, .hips = {0, -0.06f, 0}});
    k.Arms(0.4f, {-40, 20, -90}, {10, 40, -40});
    k.Legs(0.4f, {-10, 20, -10, 12}, {14, 24, -38, 12});
    k.Body(0.75f, {.spine = 6, .head = 4, .twist = 62, .hipsYaw = 44, .hips = {0, -0.07f, 0}});
    k.Arms(0.75f, kFist, kFist);
    k.Body(1.1f, kStance);
    k.Arms(1.1f, kFist, kFist);
    k.Legs(1.1f, kLeadLeg, kRearLeg);
    return c;
}

std::shared_ptr<AnimationClip> TargetLost()
{
    auto c = Make("TargetLost", 1.8f);
    Keyer k(*c);
    Key(k, 0, {});
    // Looks left, then right, fists dropping...
    for (auto [t, turn] : {std::pair{0.4f, -34.0f}, std::pair{0.85f, 38.0f}})
    {
        k.Body(t, {.spine = 4, .head = -2, .twist = turn * 0.5f, .hipsYaw = turn * 0.3f, .hips = {0, -0.03f, 0}});
        k.Arms(t, {-20, 16, -60}, {-20, 16, -60});
        k.Legs(t, {-6, 10, -4, 6}, {6, 10, -16, 6});
    }
    // ...then throws both arms down: gone.
    k.Body(1.25f, {.spine = 14, .chest = 6, .head = -14, .hips = {0, -0.05f, 0}});
    k.Arms(1.25f, {14, 22, -6}, {14, 22, -6});
    k.Legs(1.25f, {0, 8, -8, 5}, {0, 8, -8, 5});
    k.Body(1.8f, {.spine = 2});
    k.Arms(1.8f, {2, 8, -12}, {2, 8, -12});
    k.Legs(1.8f, {0, 3, -3, 4}, {0, 3, -3, 4});
    return c;
}

std::shared_ptr<AnimationClip> LookAround()
{
    auto c = Make("LookAround", 2.4f, true);
    Keyer k(*c);
    // Stands wary, head and shoulders turning to one side and the other.
    for (auto [t, turn] : {std::pair{0.0f, 0.0f}, std::pair{0.7f, -45.0f}, std::pair{1.2f, 0.0f}, std::pair{1.9f, 45.0f}})
    {
        k.Body(t, {.spine = 4, .head = -4, .twist = turn * 0.6f, .hipsYaw = turn * 0.2f, .hips = {0, -0.03f, 0}});
        k.Arms(t, {-26, 14, -80}, {-26, 14, -80});
        k.Legs(t, {-4, 8, -4, 7}, {4, 8, -12, 7});
    }
    return c;
}

// --- The brawler: slow, heavy, wide ---
Strike Haymaker()
{
    auto c = Make("Haymaker", 1.0f);
    Keyer k(*c);
    Key(k, 0, {});
    // The right arm loops far back...
    Frame wind;
    wind.body = {.spine = 0, .chest = -4, .head = -6, .twist = 48, .hipsYaw = 22, .hips = {0, -0.06f, -0.04f}};
    wind.right = {30, 70, -100};
    wind.rearLeg.knee += 10;
    Key(k, 0.35f, wind);
    // ...and swings round at head height with the whole weight behind it.
    Frame strike;
    strike.body = {.spine = 14, .chest = 4, .head = -10, .twist = -46, .hipsYaw = -20, .hips = {0, -0.12f, 0.06f}};
    strike.right = {-84, 70, -70};
    strike.leadLeg = {-26, 36, -10, 9};
    strike.rearLeg = {24, 18, -38, 9};
    Key(k, 0.5f, strike);
    Frame follow = strike;
    follow.body.twist = -64;
    follow.right = {-70, 40, -90};
    Key(k, 0.62f, follow);
    Key(k, 1.0f, {});
    StepIn(*c, 0.5f, 0.4f);
    return {c, {{0.4f, 0.6f}}};
}

Strike Uppercut()
{
    auto c = Make("Uppercut", 0.85f);
    Keyer k(*c);
    Key(k, 0, {});
    // Dips low with the left fist cocked at the hip...
    Frame dip;
    dip.body = {.spine = 22, .chest = 6, .head = -14, .twist = -20, .hipsYaw = -8, .hips = {0, -0.2f, 0}};
    dip.left = {20, 12, -100};
    dip.leadLeg.knee = 52;
    dip.rearLeg.knee = 48;
    Key(k, 0.25f, dip);
    // ...and drives it up through the chin, rising onto the toes.
    Frame strike;
    strike.body = {.spine = -6, .chest = -6, .head = 4, .twist = 24, .hipsYaw = 10, .hips = {0, 0.0f, 0.06f}};
    strike.left = {-120, 10, -96};
    strike.leadLeg = {-16, 10, 8, 9};
    strike.rearLeg = {16, 8, -10, 9};
    Key(k, 0.4f, strike);
    Key(k, 0.5f, strike);
    Key(k, 0.85f, {});
    StepIn(*c, 0.4f, 0.3f);
    return {c, {{0.32f, 0.5f}}};
}

// --- The boxer: quick straight punches ---
Strike DoubleJab()
{
    auto c = Make("DoubleJab", 0.75f);
    Keyer k(*c);
    Key(k, 0, {});
    for (float at : {0.14f, 0.36f})
    {
        Frame out;
        out.body = {.spine = 12, .chest = 4, .head = -12, .twist = 18, .hipsYaw = 10, .hips = {0, -0.09f, 0.04f}};
        out.left = {-90, 8, -6};
        out.leadLeg = {-22, 26, -6, 9};
        Key(k, at, out);
        Key(k, at + 0.1f, {});
    }
    Key(k, 0.75f, {});
    StepIn(*c, 0.36f, 0.3f);
    return {c, {{0.1f, 0.2f}, {0.32f, 0.42f}}};
}

Strike Cross()
{
    auto c = Make("Cross", 0.6f);
    Keyer k(*c);
    Key(k, 0, {});
    Frame load;
    load.body.twist = 16;
    load.body.hipsYaw = 12;
    Key(k, 0.1f, load);
    // The rear hand straight down the middle, the rear heel turning out.
    Frame strike;
    strike.body = {.spine = 14, .chest = 4, .head = -12, .twist = -30, .hipsYaw = -12, .hips = {0, -0.1f, 0.06f}};
    strike.right = {-90, 4, -4};
    strike.rearLeg = {26, 10, -34, 9};
    Key(k, 0.22f, strike);
    Key(k, 0.3f, strike);
    Key(k, 0.6f, {});
    StepIn(*c, 0.22f, 0.35f);
    return {c, {{0.16f, 0.32f}}};
}

Strike BodyHook()
{
    auto c = Make("BodyHook", 0.7f);
    Keyer k(*c);
    Key(k, 0, {});
    // Drops to the left and digs the left fist in under the ribs.
    Frame dip;
    dip.body = {.spine = 24, .chest = 8, .head = -16, .twist = 26, .hipsYaw = 12, .hips = {0, -0.18f, 0}};
    dip.left = {-10, 60, -96};
    dip.leadLeg.knee = 50;
    Key(k, 0.18f, dip);
    Frame strike = dip;
    strike.body.twist = -22;
    strike.body.hipsYaw = -10;
    strike.left = {-62, 48, -92};
    Key(k, 0.32f, strike);
    Key(k, 0.4f, strike);
    Key(k, 0.7f, {});
    StepIn(*c, 0.32f, 0.3f);
    return {c, {{0.24f, 0.42f}}};
}

// --- The kicker: long legs, a spinning arm ---
Strike FrontKick()
{
    auto c = Make("FrontKick", 0.9f);
    Keyer k(*c);
    Key(k, 0, {});
    // Knee up to the chest...
    Frame chamber;
    chamber.body = {.spine = -6, .chest = -4, .head = -4, .hips = {0, -0.02f, -0.04f}};
    chamber.rearLeg = {-80, 110, -10, 4};
    chamber.leadLeg = {0, 14, -14, 5};
    Key(k, 0.25f, chamber);
    // ...and the foot snaps out into the middle.
    Frame kick = chamber;
    kick.body.spine = -14;
    kick.rearLeg = {-86, 8, 20, 4};
    kick.left = {-30, 30, -90};
    kick.right = {10, 30, -40};
    Key(k, 0.38f, kick);
    Key(k, 0.48f, kick);
    Key(k, 0.62f, chamber);
    Key(k, 0.9f, {});
    StepIn(*c, 0.38f, 0.3f);
    return {c, {{0.32f, 0.5f}}};
}

Strike BackFist()
{
    auto c = Make("BackFist", 0.95f);
    Keyer k(*c);
    Key(k, 0, {});
    // Turns the back on the target...
    Frame turn;
    turn.body = {.spine = 8, .head = -6, .twist = 70, .hipsYaw = 50, .hips = {0, -0.1f, 0}};
    turn.right = {-40, 30, -120};
    Key(k, 0.3f, turn);
    // ...and whips round, the right arm flung out straight.
    Frame strike;
    strike.body = {.spine = 10, .chest = 4, .head = -8, .twist = -50, .hipsYaw = -30, .hips = {0, -0.1f, 0.05f}};
    strike.right = {-86, 84, -14};
    strike.leadLeg = {-22, 30, -8, 12};
    Key(k, 0.48f, strike);
    Key(k, 0.58f, strike);
    Key(k, 0.95f, {});
    StepIn(*c, 0.48f, 0.35f);
    return {c, {{0.42f, 0.6f}}};
}

ThugClips Build()
{
    ThugClips t;
    t.stance = Stance();
    t.stanceForward = Shuffle("StanceForward", {0, 0, kShuffleSpeed}, -14, 0);
    t.stanceBack = Shuffle("StanceBack", {0, 0, -kShuffleBackSpeed}, 12, 0);
    t.stanceRight = Shuffle("StanceRight", {kShuffleSpeed, 0, 0}, 0, 14);
    t.stanceLeft = t.stanceRight->Mirrored("StanceLeft");
    t.detect = Detect();
    t.detectFromBack = DetectFromBack();
    t.targetLost = TargetLost();
    t.lookAround = LookAround();
    t.haymaker = Haymaker();
    t.uppercut = Uppercut();
    t.doubleJab = DoubleJab();
    t.cross = Cross();
    t.bodyHook = BodyHook();
    t.frontKick = FrontKick();
    t.backFist = BackFist();
    return t;
}
} // namespace

std::vector<std::shared_ptr<AnimationClip>> ThugClips::All() const
{
    return {stance,   stanceForward, stanceBack, stanceRight,    stanceLeft,    detect,         detectFromBack,
            targetLost, lookAround,  haymaker.clip, uppercut.clip, doubleJab.clip, cross.clip, bodyHook.clip,
            frontKick.clip, backFist.clip};
}

const ThugClips& StreetThugClips()
{
    static const ThugClips clips = Build();
    return clips;
}

std::shared_ptr<BlendTree> StanceLocomotionTree()
{
    const ThugClips& t = StreetThugClips();
    const GroundClips& g = GroundMovementClips();
    return std::make_shared<BlendTree>(BlendTree::Type::FreeformCartesian2D, "Turn", "Forward",
                                       std::vector<BlendTree::Child>{{t.stance, {0, 0}},
                                                                     {t.stanceForward, {0, 0.5f}},
                                                                     {g.run, {0, 1}},
                                                                     {t.stanceBack, {0, -0.5f}},
                                                                     {t.stanceBack, {0, -1}, kQuickShuffle},
                                                                     {t.stanceLeft, {-0.5f, 0}},
                                                                     {t.stanceLeft, {-1, 0}, kQuickShuffle},
                                                                     {t.stanceRight, {0.5f, 0}},
                                                                     {t.stanceRight, {1, 0}, kQuickShuffle}});
}
} // namespace content::characters
