/*
 * Puts a character with one aim constraint on its head into a test world and measures how far the
 * head turns. MakeLooker builds the scene and hands back raw pointers into it, the tests change
 * weights, sources or objects between calls to RunFrames, and Turn reads the resulting bone
 * direction. The objects belong to the scene, so a Looker can be used only while its World lives
 * and the objects it points to still exist.
 */
#include "tests/platform/animation/AnimationFixture.h"
#include "support/World.h"

#include "platform/animation/Rig.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
struct Looker
{
    Animator* animator = nullptr;
    Rig* rig = nullptr;
    MultiAimConstraint* aim = nullptr;
    Transform* target = nullptr;
    // Looks the bone up anew on each call, so once the head has been destroyed the result is null
    // and not a stale pointer.
    Transform* head() const { return animator->GetBoneTransform(HumanBodyBones::Head); }
    /// Degrees the head's forward turned toward the target (which sits to its right).
    float Turn() const { return math::SignedAngle(Vector3(0, 0, 1), head()->Forward(), Vector3(0, 1, 0)); }
};

Looker MakeLooker(World& w, AnimatorUpdateMode mode = AnimatorUpdateMode::Normal)
{
    Looker l;
    auto c = std::make_shared<AnimatorController>();
    // The idle pose leaves the head facing +Z, so Turn() shows only what the constraint has added.
    c->AddLayer("Base").AddState("Idle", SpinePose("idle", 0));
    w.LoadScene("S", [&] {
        l.animator = &MakeCharacter(c);
        l.animator->SetUpdateMode(mode);
        auto& rigObject = GameObject::Create("Rig", l.animator->transform());
        l.rig = &rigObject.AddComponent<Rig>();
        l.aim = &GameObject::Create("HeadAim", rigObject.transform()).AddComponent<MultiAimConstraint>();
        l.target = &GameObject::Create("Target").transform();
        // Straight out along +X, so a full aim away from +Z is a quarter turn, read as +90
        // degrees.
        l.target->SetPosition({10, 1.7f, 0});
        l.aim->SetConstrainedObject(l.animator->transform().Find("Hips/Spine/Head"));
        l.aim->AddSource(*l.target);
    });
    return l;
}
} // namespace

TEST(Rig, AimTurnsTheBoneByRigWeightTimesConstraintWeight)
{
    struct Case
    {
        float rig, constraint, limit, turn;
    };
    // A full aim is 90 degrees and the two weights multiply: 0.5 x 0.5 x 90 = 22.5. The last case
    // has full weights, so only the limit of 30 holds it back.
    for (const Case c : {Case{1, 1, 180, 90}, Case{0.5f, 1, 180, 45}, Case{1, 0.5f, 180, 45}, Case{0.5f, 0.5f, 180, 22.5f},
                         Case{0, 1, 180, 0}, Case{1, 1, 30, 30}})
    {
        World w;
        Looker l = MakeLooker(w);
        l.rig->SetWeight(c.rig);
        l.aim->SetWeight(c.constraint);
        l.aim->SetLimit(c.limit);
        w.RunFrames(3);
        EXPECT_NEAR(l.Turn(), c.turn, 0.1f) << c.rig << " x " << c.constraint << " limit " << c.limit;
    }
}

TEST(Rig, AimDoesNotPileUpOnFramesWithoutAnAnimatorUpdate)
{
    World w;
    // A physics-mode animator at time scale 0 poses nothing, while rigs still run every frame.
    Looker l = MakeLooker(w, AnimatorUpdateMode::AnimatePhysics);
    // Half weight makes accumulation visible: applying it again to a bone already at 45 degrees
    // would give 67.5.
    l.rig->SetWeight(0.5f);
    w.RunFrames(2);
    EXPECT_NEAR(l.Turn(), 45, 0.1f);
    Time::SetTimeScale(0);
    w.RunFrames(5);
    EXPECT_NEAR(l.Turn(), 45, 0.1f);
    // The animator still poses nothing here, so the idle pose can come back only if the rig side
    // restores it.
    l.rig->SetWeight(0);
    w.RunFrames(1);
    EXPECT_NEAR(l.Turn(), 0, 0.1f) << "weight 0 hands the bone back";
}

TEST(Rig, FollowsAMovingTarget)
{
    World w;
    Looker l = MakeLooker(w);
    w.RunFrames(1);
    EXPECT_NEAR(l.Turn(), 90, 0.1f);
    l.target->SetPosition({-10, 1.7f, 0});
    w.RunFrames(1);
    EXPECT_NEAR(l.Turn(), -90, 0.1f);
}

TEST(Rig, PicksUpConstraintsAddedDisabledOrDestroyedWhileItRuns)
{
    World w;
    Looker l = MakeLooker(w);
    w.RunFrames(1);
    EXPECT_NEAR(l.Turn(), 90, 0.1f);
    l.aim->SetEnabled(false);
    w.RunFrames(1);
    EXPECT_NEAR(l.Turn(), 0, 0.1f) << "a disabled constraint hands the bone back";

    // A second constraint, added at run time on the same bone, aims it alone.
    auto& second = GameObject::Create("SecondAim", l.rig->transform()).AddComponent<MultiAimConstraint>();
    // The first constraint is still disabled, so a turn of 30 degrees can come only from this
    // one's limit.
    second.SetConstrainedObject(l.head());
    second.AddSource(*l.target);
    second.SetLimit(30);
    w.RunFrames(1);
    EXPECT_NEAR(l.Turn(), 30, 0.1f);

    DestroyImmediate(&second.gameObject());
    l.aim->SetEnabled(true);
    w.RunFrames(1);
    EXPECT_NEAR(l.Turn(), 90, 0.1f);
}

TEST(Rig, AimLetsGoOfATargetOrBoneDestroyedWhileItRuns)
{
    for (const bool target : {true, false})
    {
        SCOPED_TRACE(target ? "target" : "bone");
        World w;
        Looker l = MakeLooker(w);
        auto& other = GameObject::Create("Other").transform();
        // On the opposite side of the first target, so -90 proves that the new source is the one
        // being followed.
        other.SetPosition({-10, 1.7f, 0});
        w.RunFrames(1);
        EXPECT_NEAR(l.Turn(), 90, 0.1f);
        if (target)
        {
            DestroyImmediate(&l.target->gameObject());
            w.RunFrames(1);
            EXPECT_NEAR(l.Turn(), 0, 0.1f) << "with no target left the bone keeps its pose";
            l.aim->AddSource(other);
            w.RunFrames(1);
            EXPECT_NEAR(l.Turn(), -90, 0.1f);
        }
        else
        {
            // From here on head() is null, and Turn() must not be called because it dereferences
            // it.
            DestroyImmediate(&l.head()->gameObject());
            w.RunFrames(2);
            EXPECT_EQ(l.aim->ConstrainedObject(), nullptr);
            EXPECT_EQ(l.head(), nullptr);
        }
    }
}
