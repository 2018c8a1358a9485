/*
 * Turns hand-typed key poses into the hero's flight clips and hands them out as one shared set.
 * Each builder gets a clip from Make, wraps it in a Keyer and writes body, leg and arm angles at
 * chosen times. Build runs the builders and mirrors one bank into the other; FlightClips keeps the
 * result, and FlightTree blends five of its loops. Several one-shot clips start or end on a pose
 * that another clip also uses, so a shared pose has to be changed in each place.
 */
#include "content/characters/FlyClips.h"

#include "content/characters/ClipKeyer.h"
#include "player/CharacterAnimation.h"

#include <string>

namespace content::characters
{
using namespace platform;
using Interp = AnimationClip::Interpolation;

namespace
{
// Forward lean of the body in flight, about the hips. [Units: degrees]
constexpr float kCruiseLean = 70;
// Five degrees short of lying flat. The dodges add their pitch to this value, so changing it
// shifts them along with the boost.
constexpr float kBoostLean = 85;

// Legs together, trailing behind a flying body.
constexpr Leg kTrail{5, 8, 35, 1};
constexpr Leg kTrailBent{12, 30, 30, 1};

std::shared_ptr<AnimationClip> Make(const char* name, float length, bool loop)
{
    auto c = std::make_shared<AnimationClip>(name, length, loop);
    if (!loop) c->SetInterpolation(Interp::Ease);
    return c;
}

std::shared_ptr<AnimationClip> Hover()
{
    auto c = Make("FlyHover", 2.0f, true);
    Keyer k(*c);
    // Upright, legs loose and a little apart, a slow bob.
    k.Body(0, {.spine = -3, .head = 3, .hips = {0, 0, 0}});
    // The top of the bob, halfway through the loop. No key stands at 2 s, so the way back down
    // relies on the clip looping to its first pose.
    k.Body(1.0f, {.spine = -1, .head = 1, .hips = {0, 0.06f, 0}});
    k.Legs(0, {-8, 25, 30, 6}, {2, 15, 35, 6});
    k.Legs(1.0f, {-4, 18, 32, 6}, {-2, 22, 30, 6});
    k.Arms(0, {-10, 28, -25}, {-10, 28, -25});
    k.Arms(1.0f, {-6, 34, -30}, {-6, 34, -30});
    return c;
}

std::shared_ptr<AnimationClip> Forward()
{
    auto c = Make("FlyForward", 1.2f, true);
    Keyer k(*c);
    // Stretched out ahead of the hips, the right fist leading, the left arm along the side.
    for (float t : {0.0f, 1.2f})
    {
        // The same pose at 0 and 1.2 closes the loop without a jump. The head bends back 55
        // degrees against the 80 of hips, spine and chest, so the face looks ahead and not at the
        // ground.
        k.Body(t, {.spine = 5, .chest = 5, .head = -55, .hipsPitch = kCruiseLean});
        k.Legs(t, kTrail, kTrailBent);
    }
    k.Body(0.6f, {.spine = 8, .chest = 4, .head = -58, .hips = {0, 0.03f, 0}, .hipsPitch = kCruiseLean + 3});
    k.Legs(0.6f, kTrailBent, kTrail);
    // Arms takes the left arm first. A swing of -165 is nearly overhead, which points ahead once
    // the body leans 70 degrees.
    k.Arms(0, {25, 12, -15}, {-165, 8, -5});
    k.Arms(0.6f, {28, 10, -18}, {-168, 10, -8});
    k.Arms(1.2f, {25, 12, -15}, {-165, 8, -5});
    return c;
}

std::shared_ptr<AnimationClip> Back()
{
    auto c = Make("FlyBack", 1.4f, true);
    Keyer k(*c);
    // Leaning back, legs ahead, arms out as brakes.
    k.Body(0, {.spine = -8, .head = 12, .hipsPitch = -20});
    k.Body(0.7f, {.spine = -10, .head = 14, .hips = {0, 0.04f, 0}, .hipsPitch = -24});
    k.Legs(0, {-35, 40, 15, 5}, {-25, 30, 20, 5});
    k.Legs(0.7f, {-30, 30, 20, 5}, {-35, 45, 15, 5});
    k.Arms(0, {-20, 55, -20}, {-20, 55, -20});
    k.Arms(0.7f, {-25, 60, -25}, {-25, 60, -25});
    return c;
}

std::shared_ptr<AnimationClip> BankRight()
{
    auto c = Make("FlyBankRight", 1.4f, true);
    Keyer k(*c);
    // Rolled into the turn, the outer arm high.
    for (float t : {0.0f, 0.7f})
    {
        // Both keys share the roll, so the bank is held for the whole loop; only the 4 cm bob and
        // the arms change.
        k.Body(t, {.spine = 4, .head = -10, .hips = {0, t > 0 ? 0.04f : 0.0f, 0}, .hipsPitch = 25, .hipsRoll = -28});
        k.Legs(t, {-5, 20, 30, 4}, {0, 12, 35, 4});
    }
    k.Arms(0, {-60, 70, -20}, {-20, 20, -30});
    k.Arms(0.7f, {-65, 75, -25}, {-25, 25, -35});
    return c;
}

std::shared_ptr<AnimationClip> BoostStart()
{
    auto c = Make("FastMove_Start", 0.3f, false);
    Keyer k(*c);
    // Gathered into a ball, then thrown forward.
    k.Body(0, {.spine = 10, .head = -10, .hipsPitch = 20});
    k.Legs(0, kTrail, kTrail);
    k.Arms(0, {-20, 20, -40}, {-20, 20, -40});
    k.Body(0.15f, {.spine = 35, .chest = 15, .head = -25, .hips = {0, 0.1f, 0}, .hipsPitch = 10});
    k.Legs(0.15f, {-80, 120, 20, 3}, {-80, 120, 20, 3});
    k.Arms(0.15f, {-40, 25, -120}, {-40, 25, -120});
    // Ends within a few degrees of Boost's first pose (arms at -170 against -172), so the change
    // to the loop hardly shows.
    k.Body(0.3f, {.spine = 5, .chest = 5, .head = -60, .hipsPitch = kBoostLean});
    k.Legs(0.3f, kTrail, kTrail);
    k.Arms(0.3f, {-170, 10, -5}, {-170, 10, -5});
    return c;
}

std::shared_ptr<AnimationClip> Boost()
{
    auto c = Make("FastMove", 0.5f, true);
    Keyer k(*c);
    // Both fists ahead, the body a straight line.
    for (float t : {0.0f, 0.5f})
    {
        k.Body(t, {.spine = 3, .chest = 3, .head = -62, .hipsPitch = kBoostLean});
        k.Legs(t, kTrail, kTrail);
        k.Arms(t, {-172, 8, -4}, {-172, 8, -4});
    }
    k.Body(0.25f, {.spine = 4, .chest = 2, .head = -63, .hips = {0, 0.02f, 0}, .hipsPitch = kBoostLean + 2});
    k.Legs(0.25f, {8, 12, 38, 1}, {8, 12, 38, 1});
    k.Arms(0.25f, {-174, 10, -6}, {-174, 10, -6});
    return c;
}

std::shared_ptr<AnimationClip> BoostStop()
{
    auto c = Make("FastMove_Stop", 0.45f, false);
    Keyer k(*c);
    // Swing upright with the legs thrown ahead, then settle into the hover.
    k.Body(0, {.spine = 3, .head = -60, .hipsPitch = kBoostLean});
    k.Legs(0, kTrail, kTrail);
    k.Arms(0, {-172, 8, -4}, {-172, 8, -4});
    k.Body(0.2f, {.spine = -15, .head = 15, .hips = {0, -0.05f, 0}, .hipsPitch = -30});
    k.Legs(0.2f, {-60, 50, 10, 6}, {-50, 40, 15, 6});
    k.Arms(0.2f, {-30, 80, -30}, {-30, 80, -30});
    // Repeats Hover's first key number for number, so the hover can take over without a jump.
    // Change both together.
    k.Body(0.45f, {.spine = -3, .head = 3});
    k.Legs(0.45f, {-8, 25, 30, 6}, {2, 15, 35, 6});
    k.Arms(0.45f, {-10, 28, -25}, {-10, 28, -25});
    return c;
}

/// A sharp break to one side (roll: negative rolls right) or up and down (pitch).
std::shared_ptr<AnimationClip> Dodge(const char* name, float roll, float pitch)
{
    auto c = Make(name, 0.4f, false);
    Keyer k(*c);
    k.Body(0, {.spine = 3, .head = -60, .hipsPitch = kBoostLean});
    k.Legs(0, kTrail, kTrail);
    k.Arms(0, {-172, 8, -4}, {-172, 8, -4});
    // Pitch adds to the boost lean: Dodge_U gives 85 - 70 = 15, almost upright, and Dodge_D gives
    // 85 + 40 = 125, head down past level. The first and last keys are the same boost pose, so a
    // dodge can start from the boost and fall back into it.
    k.Body(0.18f, {.spine = 15, .chest = 10, .head = -40, .hipsPitch = kBoostLean + pitch, .hipsRoll = roll});
    k.Legs(0.18f, {-50, 90, 20, 4}, {-50, 90, 20, 4});
    k.Arms(0.18f, {-120, 40, -60}, {-120, 40, -60});
    k.Body(0.4f, {.spine = 3, .head = -60, .hipsPitch = kBoostLean});
    k.Legs(0.4f, kTrail, kTrail);
    k.Arms(0.4f, {-172, 8, -4}, {-172, 8, -4});
    return c;
}

std::shared_ptr<AnimationClip> SuperHeroLanding()
{
    auto c = Make("SuperHeroLanding", 1.3f, false);
    Keyer k(*c);
    // One knee and one fist on the ground, the other arm flung back; a beat, then up.
    k.Body(0, {.spine = 30, .chest = 10, .head = -35, .hips = {0, -0.45f, 0}, .hipsPitch = 10});
    // The first three angles of a leg add up to the tilt of its sole against the hips. The front
    // leg gives -95 + 100 - 5 = 0, a flat foot; the kneeling one gives 30 + 110 - 60 = 80, toes
    // down.
    k.Legs(0, {-95, 100, -5, 8}, {30, 110, -60, 6});
    k.Arms(0, {-60, 15, -10}, {45, 50, -20});
    k.Body(0.55f, {.spine = 32, .chest = 12, .head = -20, .hips = {0, -0.47f, 0}, .hipsPitch = 10});
    k.Legs(0.55f, {-95, 100, -5, 8}, {30, 110, -60, 6});
    k.Arms(0.55f, {-62, 15, -12}, {50, 55, -20});
    k.Body(0.95f, {.spine = 10, .head = -5, .hips = {0, -0.15f, 0}});
    k.Legs(0.95f, {-35, 55, -20, 6}, {-15, 40, -25, 6});
    k.Arms(0.95f, {-20, 20, -30}, {-10, 25, -25});
    // Ends on the standing pose that Idle starts from, so the idle can follow smoothly. Slam ends
    // the same way.
    k.Body(1.3f, {.spine = 2});
    k.Legs(1.3f, {0, 3, -3, 4}, {0, 3, -3, 4});
    k.Arms(1.3f, {2, 8, -12}, {2, 8, -12});
    return c;
}

std::shared_ptr<AnimationClip> Slam()
{
    auto c = Make("GroundSlam", 1.1f, false);
    Keyer k(*c);
    // Both fists raised high, a leap-crouch, both fists into the street, then up.
    k.Body(0, {.spine = -10, .head = 10, .hips = {0, 0.05f, 0}});
    k.Legs(0, {-10, 15, -5, 8}, {-10, 15, -5, 8});
    k.Arms(0, {-175, 15, -30}, {-175, 15, -30});
    k.Body(0.3f, {.spine = -15, .head = 15, .hips = {0, 0.1f, 0}});
    k.Legs(0.3f, {-20, 35, -15, 10}, {-20, 35, -15, 10});
    k.Arms(0.3f, {-180, 20, -40}, {-180, 20, -40});
    k.Body(0.45f, {.spine = 45, .chest = 15, .head = -40, .hips = {0, -0.5f, 0}});
    k.Legs(0.45f, {-100, 120, -20, 14}, {-100, 120, -20, 14});
    k.Arms(0.45f, {-70, 10, -5}, {-70, 10, -5});
    k.Body(0.75f, {.spine = 42, .chest = 15, .head = -35, .hips = {0, -0.48f, 0}});
    k.Legs(0.75f, {-100, 120, -20, 14}, {-100, 120, -20, 14});
    k.Arms(0.75f, {-72, 12, -6}, {-72, 12, -6});
    k.Body(1.1f, {.spine = 2});
    k.Legs(1.1f, {0, 3, -3, 4}, {0, 3, -3, 4});
    k.Arms(1.1f, {2, 8, -12}, {2, 8, -12});
    // Stands at the same 0.45 s as the key where the fists land. Move both together, or the impact
    // comes before or after the hit that is seen.
    c->AddEvent(0.45f, std::string(game::CharacterAnimation::EventTrigger), kSlamImpactEvent);
    return c;
}

FlyClips Build()
{
    FlyClips f;
    f.hover = Hover();
    f.forward = Forward();
    f.back = Back();
    f.bankRight = BankRight();
    // Made from bankRight, so it must stay below it.
    f.bankLeft = f.bankRight->Mirrored("FlyBankLeft");
    f.boostStart = BoostStart();
    f.boost = Boost();
    f.boostStop = BoostStop();
    f.dodgeRight = Dodge("Dodge_R", -75, -10);
    f.dodgeLeft = Dodge("Dodge_L", 75, -10);
    f.dodgeUp = Dodge("Dodge_U", 0, -70);
    f.dodgeDown = Dodge("Dodge_D", 0, 40);
    f.superHeroLanding = SuperHeroLanding();
    f.slam = Slam();
    return f;
}
} // namespace

std::vector<std::shared_ptr<AnimationClip>> FlyClips::All() const
{
    // Kept by hand in the order of the fields. A clip added to FlyClips is missing here until it
    // is listed too.
    return {hover,     forward,    back,     bankLeft, bankRight, boostStart,       boost, boostStop,
            dodgeRight, dodgeLeft, dodgeUp, dodgeDown, superHeroLanding, slam};
}

const FlyClips& FlightClips()
{
    // Built on the first call and kept until the program ends. The clips are shared, so a change
    // made to one reaches everyone who uses it.
    static const FlyClips clips = Build();
    return clips;
}

std::shared_ptr<BlendTree> FlightTree()
{
    const FlyClips& f = FlightClips();
    // Only the five steady loops are blended. Boost, dodges, landing and slam cannot be reached
    // through this tree.
    return BlendTree::Make2D("Turn", "Forward",
                             {{f.hover, {0, 0}},
                              {f.forward, {0, 0.5f}},
                              {f.back, {0, -0.5f}},
                              {f.bankLeft, {-0.5f, 0}},
                              {f.bankRight, {0.5f, 0}}});
}
} // namespace content::characters
