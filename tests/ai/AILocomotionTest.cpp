/*
 * Checks how an enemy's body turns move input into motion, and how the head rig and the animator
 * behaviours turn characters toward a target. The BodyTest cases withhold the hero, so the test's
 * own Move calls are what drives the body. The later tests use the plain fixture, with a live
 * enemy or a bare animator, and compare rig weights, positions and angles after a set number of
 * frames or seconds.
 */
#include "tests/ai/AIFixture.h"

#include "ai/AnimatorRotateToTargetPlayer.h"
#include "ai/ChaseAction.h"
#include "combat/CombatMechanics.h"
#include "combat/PlayerCombatMechanics.h"

#include "platform/animation/Rig.h"
#include "platform/runtime/Time.h"

namespace game::test
{
using namespace platform;

namespace
{
/// The body alone: the hero is never published, so the AI stays idle and only the test moves it.
struct BodyTest : AITest
{
    Ref<AIController> ai;
    Ref<AICharacterController> body;
    Ref<Rigidbody> rb;

    void SetUp() override
    {
        AITest::SetUp();
        // Has to follow the base SetUp, which publishes the hero; an enemy built after this finds
        // none and stays idle.
        playerVar->SetNull();
    }
    // Builds the enemy without Spawn, which would wait for an agent that does not come on without
    // a hero. `extra` runs before the enemy wakes, so it can take parts away, as the missing
    // grounder case does.
    void Make(Vector3 at, std::function<void(AIController&)> extra = {})
    {
        configure = extra;
        ai = &Instantiate(*EnemyTemplate(), at, math::Identity());
        body = ai->character;
        rb = ai->GetComponent<Rigidbody>();
        world.RunFrames(2);
    }
    float Yaw() const { return math::EulerAngles(ai->transform().Rotation()).y; }
};
} // namespace

TEST_F(BodyTest, MovesLongerThanOneAreClippedAndShorterOnesPassUnchanged)
{
    Make({0, 0, 0});
    body->Move({0, 0, 2}, false);
    EXPECT_NEAR(body->Dir.z, 1, 1e-5f);
    for (int i = 0; i < 100; ++i)
    {
        // The input is given again for every frame, and the animator's value gets 100 frames to
        // settle.
        body->Move({0, 0, 0.5f}, false);
        world.RunFrames(1);
    }
    EXPECT_NEAR(body->Dir.z, 0.5f, 1e-5f);
    EXPECT_NEAR(ai->m_Animator->GetFloat(Param::Forward), 0.5f, 0.01f);
    // Hardly any slack above 0.5, against 0.01 below it: the value may still be approaching, but
    // must not overshoot.
    EXPECT_LE(ai->m_Animator->GetFloat(Param::Forward), 0.5f + 1e-5f);
    EXPECT_TRUE(ai->m_Animator->GetBool(Param::OnGround));
    EXPECT_GT(ai->transform().Position().z, 0.5f) << "without root motion the input walks the body";
}

TEST_F(BodyTest, WithoutAGroundProbeTheBodyStandsStillAndSaysSoOnce)
{
    Make({0, 0, 0}, [](AIController& a) { a.GetComponent<AICharacterController>()->m_Grounder = nullptr; });
    for (int i = 0; i < 20; ++i)
    {
        body->Move({0, 0, 1}, false);
        world.RunFrames(1);
    }
    // Moves of length 1 were asked for, so a zero Dir shows that the input was dropped and not
    // merely slowed.
    EXPECT_EQ(body->Dir, Vector3(0));
    EXPECT_LT(std::abs(ai->transform().Position().z), 0.01f);
    EXPECT_EQ(world.Log().Count("There is No Grounder Assign To this Object"), 1u);
}

TEST_F(BodyTest, AirborneItFallsWithRootMotionOffAndTurnsAtTheAirRate)
{
    Make({0, 4, 0});
    const float before = Yaw();
    // The body faces +z, so a move along +x is a quarter turn off. The turn is made inside Move,
    // which is why the yaw is read before another frame runs; with a frame of 0.02 s it would be
    // about 15.7 degrees.
    body->Move({1, 0, 0}, false);
    EXPECT_FALSE(body->m_IsGrounded);
    EXPECT_FALSE(ai->m_Animator->ApplyRootMotion());
    // A quarter turn of heading error at 500 degrees per second over one frame.
    EXPECT_NEAR(Yaw() - before, 1.5707964f * 500 * Time::DeltaTime(), 0.05f);
    world.RunFor(0.5);
    EXPECT_LT(ai->transform().Position().y, 3.5f);
}

TEST_F(BodyTest, LockedOnItStrafesUnlessStunnedReactingOrInAnAttack)
{
    // Every row after the first changes a single flag of the locked-on case, so a failure points
    // at that flag.
    struct Case
    {
        const char* what;
        bool lockOn, stun, reacting, attackMode;
        /// Whether a move to the body's right strafes it right (at StrafMoveSpeed).
        bool strafes;
    };
    const Case cases[] = {
        {"locked on", true, false, false, false, true},
        {"free", false, false, false, false, false},
        {"locked on but stunned", true, true, false, false, false},
        {"locked on but reacting", true, false, true, false, false},
        {"locked on mid-attack: root motion only", true, false, false, true, false},
    };
    Make({0, 0, 0});
    for (const Case& c : cases)
    {
        // No frame runs in this loop, so pose and velocity are put back by hand; otherwise the
        // turn and speed of one case would leak into the next.
        ai->transform().SetPositionAndRotation({0, 0, 0}, math::Identity());
        rb->SetVelocity(Vector3(0));
        body->LockOn = c.lockOn ? hero : Ref<Transform>();
        ai->m_CharacterHealth->Stun = c.stun;
        ai->Reacting = c.reacting;
        body->Move({1, 0, 0}, false);
        // Set after Move, so Move sees AttackMode off in every case and the last row tests
        // OnAnimatorMove alone: it must drop the strafe speed of 2 and leave x at 0.
        ai->m_CombatMechains->AttackMode = c.attackMode;
        body->OnAnimatorMove();
        EXPECT_NEAR(rb->Velocity().x, c.strafes ? body->StrafMoveSpeed : 0, 0.01f) << c.what;
        EXPECT_NEAR(rb->Velocity().z, 0, 0.01f) << c.what;
    }
}

TEST_F(AITest, TheHeadAimsAtTheHeroWhileLockedOnAndReturnsAfter)
{
    // The rig has to be in place before the enemy wakes, since the test expects the resting
    // marker, named after the aim object, to exist once he is live.
    configure = [](AIController& ai)
    {
        GameObject& rig = GameObject::Create("LookRig", ai.transform());
        ai.LookAtIkRigData.rig = rig.AddComponent<Rig>();
        ai.LookAtIkRigData.rig->SetWeight(0);
        GameObject& aim = GameObject::Create("HeadAim", rig.transform());
        aim.transform().SetLocalPosition({0, 1.6f, 1});
        ai.LookAtIkRigData.TargetTransform = aim.transform();
    };
    PlaceHero({3, 0, 3});
    AIController& ai = Spawn({0, 0, 0});
    Transform& aim = *ai.LookAtIkRigData.TargetTransform;
    ASSERT_TRUE(ai.LookAtIkRigData.defaultPositionTransform);
    EXPECT_EQ(ai.LookAtIkRigData.defaultPositionTransform->Name(), "HeadAimRef");
    // The weight moves one step per call, so the lock is renewed each frame. At 0.02 s a frame,
    // ten calls would give 10 * 2 * 0.02 = 0.4.
    for (int i = 0; i < 10; ++i)
    {
        ai.LockOnPlayer(true);
        world.RunFrames(1);
    }
    EXPECT_NEAR(ai.LookAtIkRigData.rig->Weight(), 10 * 2 * world.FrameTime(), 1e-4f)
        << "eased in at 2 per second";
    EXPECT_EQ(ai.character->LockOn.Get(), hero.Get());
    // More than enough to fill the weight, which must stop at exactly 1.
    for (int i = 0; i < 100; ++i)
    {
        ai.LockOnPlayer(true);
        world.RunFrames(1);
    }
    EXPECT_EQ(ai.LookAtIkRigData.rig->Weight(), 1);
    EXPECT_LT(math::Distance(aim.Position(), hero->Find("Head")->Position()), 0.05f);
    for (int i = 0; i < 200; ++i)
    {
        ai.LockOnPlayer(false);
        world.RunFrames(1);
    }
    EXPECT_EQ(ai.LookAtIkRigData.rig->Weight(), 0);
    // The resting marker turned with the body, which faced the hero while locked on.
    EXPECT_LT(math::Distance(aim.Position(), ai.LookAtIkRigData.defaultPositionTransform->Position()), 0.05f);
    EXPECT_EQ(ai.character->LockOn.Get(), nullptr);
}

TEST_F(AITest, AHeroStateTurnsTheHeroTowardItsDetectedEnemyOnly)
{
    GameObject& enemy = GameObject::Create("Enemy");
    enemy.transform().SetPosition({-5, 0, 0});
    // The fighter starts at the origin facing +z with the enemy at -x, so the angle begins at 90
    // degrees: it must close with a target and stay as it was without one.
    for (const bool detected : {true, false})
    {
        auto controller = std::make_shared<AnimatorController>("TestHero");
        auto& state = controller->AddLayer("Base").AddState(
            "Strike", std::make_shared<AnimationClip>("Strike", 1.0f, true));
        auto& turn = state.AddBehaviour<AnimatorRotateToTargetPlayer>();
        turn.Curve = AnimationCurve({{0, 1}, {1, 1}});
        if (detected) turn.DetectEnemy = enemy.transform();
        auto& animator = GameObject::Create("Fighter").AddComponent<Animator>(controller);
        animator.gameObject().AddComponent<PlayerCombatMechanics>();
        // Longer than the one-second clip, so the turn also has to carry on through its loop.
        world.RunFor(1.5);
        const float angle = math::Angle(animator.transform().Forward(),
                                        enemy.transform().Position() - animator.transform().Position());
        if (detected)
            EXPECT_LT(angle, 3.0f);
        else
            EXPECT_NEAR(angle, 90.0f, 0.1f) << "nothing to face, nothing turns";
        Destroy(&animator.gameObject());
    }
}

TEST_F(AITest, AnAttackStateTurnsTheEnemyTowardTheHero)
{
    PlaceHero({5, 0, 0});
    AIController& ai = Spawn({0, 0, 0});
    // Brace loops and has no exit of its own, so it plays for the whole 1.5 seconds. The AI state
    // is the empty `idle`, which leaves the behaviour on Brace to close the 90 degrees to the
    // hero.
    ai.m_Animator->Play("Brace");
    world.RunFor(1.5);
    EXPECT_LT(math::Angle(ai.transform().Forward(), hero->Position() - ai.transform().Position()), 3.0f);
}
} // namespace game::test
