#include "content/characters/CombatClips.h"

#include "content/characters/ClipKeyer.h"

namespace content::characters
{
using namespace platform;
using Interp = AnimationClip::Interpolation;

namespace
{
// --- The fighting stance every strike starts and ends in ---
// Left foot ahead, weight low, fists up by the chin.
constexpr Leg kLeadLeg{-18, 24, -6, 7};
constexpr Leg kRearLeg{14, 20, -34, 7};
constexpr Arm kGuardArm{-48, 14, -118};
constexpr Torso kStance{.spine = 6, .chest = 2, .head = -6, .twist = -6, .hipsYaw = 8, .hips = {0, -0.06f, 0}};

struct Frame
{
    Torso body = kStance;
    Arm left = kGuardArm, right = kGuardArm;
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
    c->SetInterpolation(Interp::Ease);
    return c;
}

/// A forward step of `distance` by the strike, a little more by the end. [Units: m]
void Lunge(AnimationClip& c, float strikeAt, float distance)
{
    c.RootKey(0, Vector3(0));
    c.RootKey(strikeAt, {0, 0, distance});
    c.RootKey(c.Length(), {0, 0, distance * 1.2f});
}

Strike Jab()
{
    auto c = Make("Jab", 0.5f);
    Keyer k(*c);
    Key(k, 0, {});
    // Wind-up: the right fist draws back as the chest turns away.
    Frame wind;
    wind.body.twist = 22;
    wind.body.hipsYaw = 14;
    wind.right = {-20, 16, -132};
    Key(k, 0.1f, wind);
    // Strike: the arm snaps straight as the right shoulder drives through.
    Frame strike;
    strike.body = {.spine = 12, .chest = 4, .head = -10, .twist = -28, .hipsYaw = -8, .hips = {0, -0.1f, 0.05f}};
    strike.right = {-88, 6, -4};
    strike.rearLeg = {24, 10, -34, 7};
    Key(k, 0.18f, strike);
    Frame hold = strike;
    hold.right.elbow = -12;
    Key(k, 0.28f, hold);
    Key(k, 0.5f, {});
    Lunge(*c, 0.18f, 0.3f);
    return {c, {{0.13f, 0.3f}}};
}

Strike Hook()
{
    auto c = Make("Hook", 0.6f);
    Keyer k(*c);
    Key(k, 0, {});
    // The fist swings out wide and level...
    Frame wind;
    wind.body.twist = 34;
    wind.body.hipsYaw = 18;
    wind.right = {8, 78, -92};
    Key(k, 0.14f, wind);
    // ...across the front...
    Frame strike;
    strike.body = {.spine = 10, .chest = 2, .head = -8, .twist = -38, .hipsYaw = -14, .hips = {0, -0.12f, 0.04f}};
    strike.right = {-72, 80, -82};
    strike.rearLeg = {22, 14, -36, 7};
    Key(k, 0.26f, strike);
    // ...and on through.
    Frame follow = strike;
    follow.body.twist = -55;
    follow.right = {-92, 58, -90};
    Key(k, 0.36f, follow);
    Key(k, 0.6f, {});
    Lunge(*c, 0.26f, 0.35f);
    return {c, {{0.18f, 0.36f}}};
}

Strike Hammer()
{
    auto c = Make("HammerFist", 0.75f);
    Keyer k(*c);
    Key(k, 0, {});
    // Rise onto the toes with the fist high over the head...
    Frame wind;
    wind.body = {.spine = -12, .chest = -6, .head = 4, .twist = 10, .hipsYaw = 6, .hips = {0, 0.02f, -0.04f}};
    wind.right = {-168, 18, -58};
    wind.left = {-60, 20, -100};
    wind.leadLeg = {-10, 8, 2, 7};
    wind.rearLeg = {8, 6, -14, 7};
    Key(k, 0.25f, wind);
    // ...then bring it down through the target, folding at the waist.
    Frame strike;
    strike.body = {.spine = 28, .chest = 8, .head = -20, .twist = -18, .hipsYaw = -6, .hips = {0, -0.2f, 0.08f}};
    strike.right = {-62, 10, -8};
    strike.left = {-20, 24, -70};
    strike.leadLeg = {-36, 52, -16, 8};
    strike.rearLeg = {22, 40, -62, 8};
    Key(k, 0.38f, strike);
    Frame hold = strike;
    hold.right = {-50, 10, -10};
    Key(k, 0.5f, hold);
    Key(k, 0.75f, {});
    Lunge(*c, 0.38f, 0.45f);
    return {c, {{0.3f, 0.47f}}};
}

Strike Flurry()
{
    auto c = Make("Flurry", 1.05f);
    Keyer k(*c);
    Key(k, 0, {});
    // Two quick straights, then a heavy one with the whole body behind it.
    const float strikes[] = {0.2f, 0.45f, 0.76f};
    for (int i = 0; i < 3; ++i)
    {
        const bool last = i == 2;
        const float at = strikes[i];
        Frame back;
        back.body.twist = last ? 30 : 16;
        back.right = {-24, 16, -130};
        Key(k, at - (last ? 0.12f : 0.08f), back);
        Frame hit;
        hit.body = {.spine = last ? 16.0f : 10.0f, .chest = 4, .head = -10, .twist = last ? -34.0f : -22.0f,
                    .hipsYaw = -8, .hips = {0, last ? -0.14f : -0.08f, 0.05f}};
        hit.right = {-90, 5, -4};
        hit.rearLeg = {last ? 28.0f : 20.0f, 8, -32, 7};
        Key(k, at, hit);
        Frame hold = hit;
        hold.right.elbow = -14;
        Key(k, at + (last ? 0.1f : 0.05f), hold);
    }
    Key(k, 1.05f, {});
    c->RootKey(0, Vector3(0));
    c->RootKey(0.45f, {0, 0, 0.2f});
    c->RootKey(0.76f, {0, 0, 0.6f});
    c->RootKey(1.05f, {0, 0, 0.65f});
    return {c, {{0.15f, 0.27f}, {0.4f, 0.52f}, {0.68f, 0.88f}}};
}

Strike AirPunch()
{
    auto c = Make("AirPunch", 0.6f);
    Keyer k(*c);
    // Legs trail behind in the air; the fist drives down and forward.
    Frame start;
    start.body = {.spine = 20, .chest = 6, .head = -14};
    start.leadLeg = {10, 40, 10, 6};
    start.rearLeg = {25, 60, 10, 6};
    Key(k, 0, start);
    Frame wind = start;
    wind.body.twist = 24;
    wind.right = {-30, 20, -130};
    Key(k, 0.14f, wind);
    Frame strike = start;
    strike.body = {.spine = 34, .chest = 10, .head = -24, .twist = -26};
    strike.right = {-118, 8, -4};
    Key(k, 0.24f, strike);
    Key(k, 0.36f, strike);
    Key(k, 0.6f, start);
    return {c, {{0.18f, 0.38f}}};
}

Strike DummySwing()
{
    auto c = Make("DummySwing", 1.1f);
    Keyer k(*c);
    Key(k, 0, {});
    // A long, readable wind-up, so a player sees it coming.
    Frame wind;
    wind.body.twist = 34;
    wind.body.hipsYaw = 16;
    wind.body.spine = -2;
    wind.right = {-10, 30, -140};
    Key(k, 0.42f, wind);
    Frame strike;
    strike.body = {.spine = 14, .chest = 4, .head = -10, .twist = -30, .hipsYaw = -10, .hips = {0, -0.1f, 0.06f}};
    strike.right = {-88, 6, -6};
    Key(k, 0.56f, strike);
    Key(k, 0.7f, strike);
    Key(k, 1.1f, {});
    // Steps in and back out, so it keeps its spot.
    c->RootKey(0, Vector3(0));
    c->RootKey(0.56f, {0, 0, 0.3f});
    c->RootKey(1.1f, Vector3(0));
    return {c, {{0.5f, 0.72f}}};
}

std::shared_ptr<AnimationClip> Guard()
{
    auto c = Make("Guard", 1.2f, true);
    c->SetInterpolation(Interp::Spline);
    Keyer k(*c);
    // Forearms crossed in front of the face, bobbing a little.
    Frame f;
    f.left = f.right = {-62, -4, -132};
    f.body.spine = 14;
    f.body.head = -14;
    Key(k, 0, f);
    Frame low = f;
    low.body.hips = {0, -0.09f, 0};
    Key(k, 0.6f, low);
    return c;
}

std::shared_ptr<AnimationClip> GuardHit()
{
    auto c = Make("GuardHit", 0.4f);
    Keyer k(*c);
    Frame f;
    f.left = f.right = {-62, -4, -132};
    f.body.spine = 14;
    f.body.head = -14;
    Key(k, 0, f);
    // The block rocks the body back onto the rear foot.
    Frame rocked = f;
    rocked.body = {.spine = -4, .chest = -6, .head = 2, .twist = 6, .hips = {0, -0.08f, -0.06f}};
    rocked.left = rocked.right = {-50, -4, -138};
    Key(k, 0.1f, rocked);
    Key(k, 0.4f, f);
    c->RootKey(0, Vector3(0));
    c->RootKey(0.12f, {0, 0, -0.18f});
    c->RootKey(0.4f, {0, 0, -0.2f});
    return c;
}

std::shared_ptr<AnimationClip> Flinch()
{
    auto c = Make("Flinch", 0.55f);
    Keyer k(*c);
    Key(k, 0, {});
    // The head snaps back, the arms fly open, a stumble back.
    Frame hit;
    hit.body = {.spine = -18, .chest = -10, .head = 22, .twist = 10, .hips = {0, -0.06f, -0.05f}};
    hit.left = {-20, 40, -40};
    hit.right = {-10, 46, -30};
    hit.leadLeg = {-30, 30, 0, 8};
    Key(k, 0.08f, hit);
    Frame recover;
    recover.body.spine = 10;
    recover.body.head = -10;
    Key(k, 0.3f, recover);
    Key(k, 0.55f, {});
    c->RootKey(0, Vector3(0));
    c->RootKey(0.15f, {0, 0, -0.25f});
    c->RootKey(0.55f, {0, 0, -0.3f});
    return c;
}

/// Thrown back and down onto a knee, then up again; `spin` turns the body as it goes. [Units: degrees]
std::shared_ptr<AnimationClip> KnockBack(const char* name, float spin)
{
    auto c = Make(name, 1.2f);
    Keyer k(*c);
    Key(k, 0, {});
    Frame thrown;
    thrown.body = {.spine = -30, .chest = -12, .head = 26, .twist = spin * 0.3f, .hipsYaw = spin, .hips = {0, 0.02f, -0.1f}};
    thrown.left = {-70, 60, -30};
    thrown.right = {-60, 70, -20};
    thrown.leadLeg = {-45, 20, 20, 10};
    thrown.rearLeg = {-10, 10, 0, 10};
    Key(k, 0.15f, thrown);
    Frame down;
    down.body = {.spine = 30, .chest = 10, .head = -20, .hipsYaw = spin * 0.5f, .hips = {0, -0.42f, -0.05f}};
    down.left = {-30, 30, -60};
    down.right = {-10, 25, -40};
    down.leadLeg = {-80, 100, -20, 10};
    down.rearLeg = {20, 115, -45, 10};
    Key(k, 0.5f, down);
    Key(k, 0.75f, down);
    Key(k, 1.2f, {});
    c->RootKey(0, Vector3(0));
    c->RootKey(0.5f, {0, 0, -1.2f}, spin * 0.5f);
    c->RootKey(1.2f, {0, 0, -1.3f}, spin * 0.5f);
    return c;
}

/// A fall ending flat: `pitch` tips the whole body (negative: onto the back), `travel` moves it. [Units: degrees, m]
std::shared_ptr<AnimationClip> Death(const char* name, float pitch, float travel)
{
    auto c = Make(name, 1.3f);
    Keyer k(*c);
    Key(k, 0, {});
    const bool back = pitch < 0;
    Frame sag;
    sag.body = {.spine = back ? -24.0f : 30.0f, .chest = -6, .head = back ? 20.0f : -20.0f, .hips = {0, -0.3f, 0},
                .hipsPitch = pitch * 0.25f};
    sag.left = {-20, 40, -40};
    sag.right = {-30, 36, -50};
    sag.leadLeg = {-40, 70, -20, 10};
    sag.rearLeg = {-20, 80, -40, 10};
    Key(k, 0.35f, sag);
    Frame flat;
    flat.body = {.head = back ? 10.0f : -10.0f, .hips = {0, -0.82f, travel}, .hipsPitch = pitch};
    flat.left = {-150, 40, -20};
    flat.right = {-20, 70, -30};
    flat.leadLeg = {-10, 10, 10, 12};
    flat.rearLeg = {5, 20, 0, 6};
    Key(k, 0.85f, flat);
    Key(k, 1.3f, flat);
    return c;
}

CombatClips Build()
{
    CombatClips g;
    g.jab = Jab();
    g.hook = Hook();
    g.hammer = Hammer();
    g.flurry = Flurry();
    g.airPunch = AirPunch();
    g.dummySwing = DummySwing();
    g.guard = Guard();
    g.guardHit = GuardHit();
    g.damage = Flinch();
    g.knockBack = KnockBack("KnockBack", 0);
    g.knockBack1 = KnockBack("KnockBackSpin", 50);
    g.deathBack = Death("DeathBack", -86, -0.35f);
    g.deathForward = Death("DeathForward", 84, 0.35f);
    return g;
}
} // namespace

std::vector<std::shared_ptr<AnimationClip>> CombatClips::All() const
{
    return {jab.clip, hook.clip, hammer.clip, flurry.clip, airPunch.clip, dummySwing.clip, guard, guardHit,
            damage, knockBack, knockBack1, deathBack, deathForward};
}

const CombatClips& CombatMovementClips()
{
    static const CombatClips clips = Build();
    return clips;
}
} // namespace content::characters
