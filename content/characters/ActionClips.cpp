/*
 * Builds animation clips from poses written out as angles in code. A Pose gathers torso, arms and
 * legs, and Key writes all of them at one time through a Keyer bound to the clip, so a body clip
 * is a list of poses at rising times. The gestures share one timing and one rest stance, while the
 * faces key the head and neck bones directly. The accessors at the end build their clips on the
 * first call and then hand out the same shared objects.
 */
#include "content/characters/ActionClips.h"

#include "content/characters/ClipKeyer.h"

namespace content::characters
{
using namespace platform;
using B = HumanBodyBones;
using Interp = AnimationClip::Interpolation;

namespace
{
// When the fire blast's push lands in its clip. [Units: s]
constexpr float kPushAt = 0.35f;

// Gives the clips of this file the same eased interpolation; a clip plays once unless `loop` is
// passed.
std::shared_ptr<AnimationClip> Make(const char* name, float length, bool loop = false)
{
    auto c = std::make_shared<AnimationClip>(name, length, loop);
    c->SetInterpolation(Interp::Ease);
    return c;
}

// The leg defaults make an empty Pose the neutral one: Key(k, t, {}) is how the intro and the fire
// blast return to it.
struct Pose
{
    Torso body;
    Arm left, right;
    Leg leftLeg{0, 3, -3, 4}, rightLeg{0, 3, -3, 4};
};

// Writes all three groups at the same time, so no limb is left blending between keys of other
// poses.
void Key(Keyer& k, float t, const Pose& p)
{
    k.Body(t, p.body);
    k.Arms(t, p.left, p.right);
    k.Legs(t, p.leftLeg, p.rightLeg);
}

// Fists on the hips, chest out, chin up: the hero's opening stance.
Pose HeroStance()
{
    Pose p;
    p.body = {.spine = -4, .chest = -6, .head = -10};
    p.left = p.right = {12, 38, -95};
    p.leftLeg = p.rightLeg = {0, 2, -2, 9};
    return p;
}

// Crouches by 0.4 s, rises into the stance by 1.0 s, looks aside at 1.8 s and is back in the
// stance at 2.6 s. The first and last keys are the same neutral pose.
std::shared_ptr<AnimationClip> Intro()
{
    auto c = Make("Intro", 3.2f);
    Keyer k(*c);
    Key(k, 0, {});
    Pose crouch;
    crouch.body = {.spine = 18, .chest = 10, .head = 8, .hips = {0, -0.25f, 0}};
    crouch.left = crouch.right = {-30, 20, -70};
    crouch.leftLeg = {-40, 70, -30, 6};
    crouch.rightLeg = {-20, 60, -40, 6};
    Key(k, 0.4f, crouch);
    const Pose stance = HeroStance();
    Key(k, 1.0f, stance);
    Pose look = stance;
    look.body.twist = 14;
    look.body.head = -14;
    Key(k, 1.8f, look);
    Key(k, 2.6f, stance);
    Key(k, 3.2f, {});
    return c;
}

// `breath` moves the spine and the arms in opposite directions: 6 turns the spine's 6 into 12 and
// the arms' -70 into -76. Gather(0) is both the seam of the loop and the first key of the push, so
// the two clips join there without a jump.
Pose Gather(float breath)
{
    Pose p;
    p.body = {.spine = 6 + breath, .chest = 4, .head = -4, .hips = {0, -0.08f, 0}};
    p.left = {-70 - breath, 14, -40};
    p.right = {-70 - breath, 14, -40};
    p.leftLeg = {-22, 28, -6, 10};
    p.rightLeg = {18, 14, -32, 10};
    return p;
}

std::shared_ptr<AnimationClip> FireBlastLoop()
{
    auto c = Make("FireBlastLoop", 0.8f, true);
    Keyer k(*c);
    Key(k, 0, Gather(0));
    Key(k, 0.4f, Gather(6));
    // Must equal the key at 0, or the loop would jump each time it wraps.
    Key(k, 0.8f, Gather(0));
    return c;
}

std::shared_ptr<AnimationClip> FireBlast()
{
    auto c = Make("FireBlast", 1.2f);
    Keyer k(*c);
    Key(k, 0, Gather(0));
    Pose draw = Gather(0);
    draw.body.spine = -6;
    draw.left = draw.right = {-30, 30, -120};
    Key(k, 0.2f, draw);
    Pose push = Gather(0);
    push.body = {.spine = 16, .chest = 8, .head = -10, .hips = {0, -0.12f, 0.06f}};
    push.left = push.right = {-88, 10, -4};
    Key(k, kPushAt, push);
    // The same pose keyed twice holds the push from 0.35 s to 0.75 s.
    Key(k, 0.75f, push);
    Key(k, 1.2f, {});
    // Shares kPushAt with the push key, so the event and the pose move together. Keep it between
    // the neighbouring keys at 0.2 s and 0.75 s.
    c->AddEvent(kPushAt, "EventTrigger", kFireBlastEvent);
    return c;
}

// The dialogue stance: weight on one leg, hands loose.
Pose Stance()
{
    Pose p;
    p.body = {.spine = 2, .chest = -1, .head = 0, .hipsRoll = 2};
    p.left = {4, 10, -14};
    p.right = {2, 9, -12};
    p.leftLeg = {0, 2, -2, 5};
    p.rightLeg = {2, 6, -8, 3};
    return p;
}

// A gesture: from the stance to `peak`, held while `hold` varies it, then back.
std::shared_ptr<AnimationClip> Gesture(const char* name, float length, const Pose& peak, const Pose& hold)
{
    auto c = Make(name, length);
    Keyer k(*c);
    const Pose stance = Stance();
    Key(k, 0, stance);
    // Keys sit at quarters of the length, so a 1.6 s gesture peaks at 0.4 s, varies at 0.8 s,
    // peaks again at 1.2 s and is back at rest at 1.6 s.
    Key(k, length * 0.25f, peak);
    Key(k, length * 0.5f, hold);
    Key(k, length * 0.75f, peak);
    Key(k, length, stance);
    return c;
}

std::vector<NamedClip> BuildGestures()
{
    std::vector<NamedClip> out;
    // Starts and ends on the same Stance() that the gestures start and end on, so a gesture can
    // hand back to it without a jump.
    auto rest = Make("DefaultBody", 2.4f, true);
    {
        Keyer k(*rest);
        Pose breathe = Stance();
        breathe.body.chest = -3;
        breathe.body.head = -2;
        Key(k, 0, Stance());
        Key(k, 1.2f, breathe);
        Key(k, 2.4f, Stance());
    }
    out.push_back({"DefaultBody", rest});

    Pose wave = Stance();
    wave.right = {-20, 150, -60};
    Pose waveOut = wave;
    waveOut.right = {-20, 130, -20};
    out.push_back({"Wave", Gesture("Wave", 1.6f, wave, waveOut)});

    Pose point = Stance();
    point.body.twist = 12;
    point.right = {-85, 12, -4};
    Pose pointHold = point;
    pointHold.body.head = -4;
    out.push_back({"Point", Gesture("Point", 1.6f, point, pointHold)});

    Pose shrug = Stance();
    shrug.body.head = 6;
    shrug.left = {-30, 30, -90};
    shrug.right = {-30, 30, -90};
    Pose shrugHold = shrug;
    shrugHold.body.hips = {0, 0.02f, 0};
    out.push_back({"Shrug", Gesture("Shrug", 1.2f, shrug, shrugHold)});

    Pose nod = Stance();
    nod.body.head = 18;
    // Built from the stance, not from `nod`, so the head goes 0, 18, -6, 18, 0 over the clip.
    Pose nodUp = Stance();
    nodUp.body.head = -6;
    out.push_back({"Nod", Gesture("Nod", 0.9f, nod, nodUp)});

    Pose cheer = Stance();
    cheer.left = {-10, 160, -20};
    cheer.right = {-10, 160, -20};
    cheer.body.head = -12;
    Pose cheerHop = cheer;
    cheerHop.body.hips = {0, 0.06f, 0};
    out.push_back({"Cheer", Gesture("Cheer", 1.4f, cheer, cheerHop)});

    Pose worry = Stance();
    worry.body = {.spine = 8, .chest = 6, .head = 10};
    worry.left = {-60, 20, -110};
    worry.right = {-60, 20, -110};
    // Peak and hold are the same pose, so the body stays still through the middle half of the
    // clip.
    out.push_back({"Worry", Gesture("Worry", 1.6f, worry, worry)});
    return out;
}

// A held expression of the head and neck.
std::shared_ptr<AnimationClip> Face(const char* name, float head, float neck, float tilt)
{
    // Two equal keys keep the angles constant, and there is no key back to neutral, so the clip
    // ends on its expression.
    auto c = Make(name, 0.3f);
    c->Key(B::Head, 0, Vector3(head, 0, tilt));
    c->Key(B::Head, 0.3f, Vector3(head, 0, tilt));
    c->Key(B::Neck, 0, Vector3(neck, 0, 0));
    c->Key(B::Neck, 0.3f, Vector3(neck, 0, 0));
    return c;
}
} // namespace

const HeroActionClips& HeroActions()
{
    // The three members have the same type, so a changed order here would still compile and play
    // the wrong clip: keep the struct's order.
    static const HeroActionClips clips{Intro(), FireBlastLoop(), FireBlast()};
    return clips;
}

const std::vector<NamedClip>& DialogueGestures()
{
    static const std::vector<NamedClip> clips = BuildGestures();
    return clips;
}

const std::vector<NamedClip>& DialogueFaces()
{
    static const std::vector<NamedClip> clips{{"DefaultFace", Face("DefaultFace", 0, 0, 0)},
                                              {"Smile", Face("Smile", -8, -4, 6)},
                                              {"Sad", Face("Sad", 14, 8, -4)},
                                              {"Surprised", Face("Surprised", -12, -8, 0)}};
    return clips;
}
} // namespace content::characters
