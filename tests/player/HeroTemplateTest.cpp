/*
 * Plays the hero template in a simulated world and checks what a player would notice: pace, jumps,
 * flight, powers, footsteps, sounds and the camera. The first test reads the animator controller
 * asset directly; the others build a Street, most of them script named inputs, and then they read
 * the hero's components. Simulated time moves when a test runs the world by frames, by seconds or
 * until a condition holds, so a scripted press needs frames after it before its result can be
 * checked. Waits on a condition have a time limit and are asserted, because the checks after them
 * rely on the state reached.
 */
#include "support/World.h"

#include "content/hero/AbilityHud.h"
#include "content/hero/HeroAssets.h"
#include "content/hero/HeroContent.h"
#include "content/hero/HeroTemplates.h"
#include "core/EventManager.h"
#include "core/TransformVar.h"
#include "player/CameraManager.h"
#include "player/CharacterAnimation.h"
#include "player/CharacterController.h"
#include "player/AbilityButton.h"
#include "player/ControllerInputManager.h"
#include "effects/RadialBlur.h"
#include "effects/StepTrigger.h"
#include "effects/StepsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "player/CameraManager.h"
#include "player/HeroSounds.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

using namespace platform;
using namespace platform::test;
using namespace game;
namespace Param = game::CharacterAnimation::Param;
namespace State = game::CharacterAnimation::State;

TEST(HeroTemplate, ControllerAssetProvidesEveryNameTheHerosComponentsUse)
{
    const auto controller = content::hero::HeroAnimatorController();
    using Type = AnimatorControllerParameterType;
    // Each name is paired with its expected type, so a parameter that exists under the right name
    // but as a bool instead of a float still fails.
    const std::pair<std::string_view, Type> used[] = {
        {Param::Forward, Type::Float},        {Param::Turn, Type::Float},
        {Param::FlyUp, Type::Float},          {Param::OnGround, Type::Bool},
        {Param::JumpHeight, Type::Float},     {Param::JumpForward, Type::Float},
        {Param::IsFlying, Type::Bool},        {Param::Jumping, Type::Bool},
        {Param::Interacting, Type::Bool},     {Param::FreezeRotation, Type::Bool},
        {Param::BoostStart, Type::Bool},      {Param::StopMove, Type::Bool},
        {Param::AttackMode, Type::Bool},      {Param::DamageReceiving, Type::Bool},
        {Param::SuperHeroLanding, Type::Bool}, {Param::Reaction, Type::Bool},
        {Param::Ability, Type::Bool}};
    for (const auto& [name, type] : used)
    {
        SCOPED_TRACE(name);
        const int i = controller->ParameterIndex(name);
        // A negative index means the name is missing. The test has to stop here, because the cast
        // below would turn -1 into a huge subscript.
        ASSERT_GE(i, 0);
        EXPECT_EQ(controller->Parameters()[static_cast<size_t>(i)].type, type);
    }
    const AnimatorControllerLayer& base = controller->Layers().at(CharacterAnimation::kBaseLayer);
    for (std::string_view state :
         {State::Jump, State::Land, State::FastMoveStart, State::FastMoveStop, State::SuperHeroLanding,
          State::DodgeRight, State::DodgeLeft, State::DodgeUp, State::DodgeDown})
        EXPECT_GE(base.StateIndex(state), 0) << state;
}

namespace
{
/// The default hero on a wide street, driven by scripted input along the world axes.
struct Street
{
    // Declared first and so destroyed last: the references below go away before the world they
    // point into.
    World w;
    Ref<CharacterController> hero;
    Ref<ControllerInputManager> input;
    /// `before` adds to the scene ahead of the hero (the HUD wakes first in the game too).
    explicit Street(const std::function<void()>& before = {})
    {
        content::RegisterHeroContent();
        w.LoadScene("Street", [&] {
            if (before) before();
            auto& ground = GameObject::Create("Street");
            // The box is 1 thick and centred at -0.5, which puts its top face at y = 0, the height
            // the tests expect under the hero's feet.
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<BoxCollider>().SetSize({400, 1, 400});
            hero = Instantiate(*content::hero::HeroTemplate(0), Vector3(0), math::Identity());
        });
        input = hero->GetComponent<ControllerInputManager>();
        // Lets the hero settle on the ground, since tests read m_IsGrounded or press inputs
        // straight after construction.
        w.RunFrames(10);
    }
    // Horizontal speed: the vertical part is left out, so rising or falling does not count. A
    // velocity of (3, -9, 4) gives 5.
    float Speed() const
    {
        const Vector3 v = hero->GetComponent<Rigidbody>()->Velocity();
        return std::hypot(v.x, v.z);
    }
};
} // namespace

TEST(HeroTemplate, PublishesItselfItsHeadAndItsCameraTarget)
{
    Street s;
    EXPECT_EQ(content::hero::PlayerVariable()->Value(), &s.hero->transform());
    // Enemies look for the head, so they see the hero over low cover and aim their own heads at it.
    Transform* head = content::hero::PlayerHeadVariable()->Value();
    // Stops the test on null, as the head's position is read below.
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head, s.hero->GetComponent<Animator>()->GetBoneTransform(HumanBodyBones::Head));
    EXPECT_GT(head->Position().y, 1.3f);
    Transform* target = content::hero::CameraLookAtPointVariable()->Value();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Parent(), &s.hero->transform());
    EXPECT_TRUE(s.hero->gameObject().CompareTag(game::Tags::Player));
    EXPECT_TRUE(s.hero->m_IsGrounded);
    EXPECT_NEAR(s.hero->transform().Position().y, 0, 1e-3f);
}

TEST(HeroTemplate, WalksAtHalfStickRunsOnTheToggleJumpsAndLands)
{
    Street s;
    // The axis is held at its full value of 1 and the hero still walks; it takes the Run press
    // below to make him run.
    Input::Script().Hold("Vertical", 1);
    s.w.RunFor(1);
    EXPECT_NEAR(s.Speed(), 1.5f, 0.01f) << "the walk clip's pace";

    // One press is enough: the pace stays at 5 through the jump and after the landing without Run
    // being pressed again.
    Input::Script().Press("Run");
    s.w.RunFor(1);
    EXPECT_NEAR(s.Speed(), 5, 0.01f) << "the run clip's pace";

    const float before = s.hero->transform().Position().z;
    Input::Script().Press("Jump");
    // He is still grounded when Jump is pressed. Without this wait the next one, which ends on
    // being grounded, could succeed before he had left the street.
    ASSERT_TRUE(s.w.RunUntil([&] { return !s.hero->m_IsGrounded; }, 0.2));
    Animator& animator = *s.hero->GetComponent<Animator>();
    float top = 0;
    ASSERT_TRUE(s.w.RunUntil(
        [&] {
            // The condition doubles as a sampler: each time it is tested it keeps the greatest
            // height so far, so the peak is known when the landing ends the wait.
            top = std::max(top, s.hero->transform().Position().y);
            return s.hero->m_IsGrounded;
        },
        3));
    EXPECT_GT(top, 2.5f);
    // The hero runs along world z, so the difference in z is the length of the jump. At the
    // running pace of 5, the bounds of 6 and 15 stand for 1.2 and 3 seconds of travel.
    const float leap = s.hero->transform().Position().z - before;
    EXPECT_GT(leap, 6);
    EXPECT_LT(leap, 15);
    s.w.RunFrames(3);
    // While the animator is still blending, the landing is the next state and not yet the current
    // one, so either counts.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(State::Land) ||
                animator.GetNextAnimatorStateInfo(0).IsName(State::Land));
    EXPECT_FALSE(animator.GetBool(Param::Jumping));
    s.w.RunFor(1);
    EXPECT_NEAR(s.Speed(), 5, 0.01f) << "running on after the landing";
    EXPECT_NEAR(s.hero->transform().Position().y, 0, 1e-3f);
}

namespace
{
/// Which foot stepped, in order, over `seconds` of play.
std::string Steps(Street& s, double seconds)
{
    // The order in which the children are found decides the letters: index 0 is written as L and
    // index 1 as R. At least two StepTriggers must exist, because both are read without a check.
    auto feet = s.hero->GetComponentsInChildren<game::StepTrigger>();
    std::string order;
    // Starting from the present flags keeps a foot that is already down from being counted as a
    // new step.
    bool was[2] = {feet[0]->waitrack, feet[1]->waitrack};
    // Rounds to the nearest frame, so a quotient such as 179.999 still gives 180 frames and not
    // 179.
    const int frames = static_cast<int>(std::lround(seconds / s.w.FrameTime()));
    for (int i = 0; i < frames; ++i)
    {
        s.w.RunFrames(1);
        for (int f = 0; f < 2; ++f)
        {
            // A step is the change of waitrack from false to true. Over five frames of false,
            // true, true, false, true the foot adds two letters, however long it stays down.
            if (feet[f]->waitrack && !was[f]) order += f == 0 ? 'L' : 'R';
            was[f] = feet[f]->waitrack;
        }
    }
    return order;
}
} // namespace

TEST(HeroTemplate, FeetStepInTurnOnWalkAndRunAndLeaveDustTracksAndSound)
{
    Street s;
    const auto* manager = s.hero->GetComponent<game::StepsManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(s.hero->GetComponentsInChildren<game::StepTrigger>().size(), 2u);
    EXPECT_EQ(Steps(s, 1), "") << "standing still";

    Input::Script().Hold("Vertical", 1);
    // Gives the hero time to reach his pace before counting starts. Steps taken here appear in
    // neither string, though they can leave tracks.
    s.w.RunFor(0.5);
    const std::string walk = Steps(s, 3);
    Input::Script().Press("Run");
    s.w.RunFor(0.5);
    const std::string run = Steps(s, 3);
    for (const std::string* steps : {&walk, &run})
    {
        SCOPED_TRACE(*steps);
        // Two equal letters in a row mean one foot stepped twice: LRLR passes, LRRL fails.
        EXPECT_EQ(steps->find("LL"), std::string::npos);
        EXPECT_EQ(steps->find("RR"), std::string::npos);
    }
    EXPECT_GE(walk.size(), 4u);
    EXPECT_GT(run.size(), walk.size()) << "running steps come quicker";
    EXPECT_GT(manager->DustInstance()->ParticleCount(), 0);
    // Tracks from the walk must still be there after the run, as the two counts are added. With 5
    // walking and 8 running steps at least 11 tracks are needed; the 2 leave some slack.
    EXPECT_GE(manager->_TrackInstance->ParticleCount(), static_cast<int>(walk.size() + run.size()) - 2);
    for (const game::StepTrigger* foot : s.hero->GetComponentsInChildren<game::StepTrigger>())
        EXPECT_TRUE(foot->StepAudio->clip) << "each foot has played a step sound";
}

// The hero's clips carry his sound events: take-off, the rush of air, then the landing.
TEST(HeroTemplate, AJumpSoundsItsTakeOffRushAndLanding)
{
    struct Heard : Component
    {
        std::vector<std::string> names;
        void Awake() override
        {
            // The name arrives as a view, so a string is built from it to keep it beyond the call.
            RegisterMessage(std::string(HeroSounds::kEvent), [this](std::string_view n) { names.emplace_back(n); });
        }
    };
    Street s;
    // Added before the jump so that the take-off event is heard too.
    Heard& heard = s.hero->gameObject().AddComponent<Heard>();
    const HeroSounds* sounds = s.hero->GetComponent<HeroSounds>();
    ASSERT_NE(sounds, nullptr);
    for (const HeroSounds::Sound& sound : sounds->sounds) EXPECT_FALSE(sound.clips.empty()) << sound.name;

    Input::Script().Press("Jump");
    ASSERT_TRUE(s.w.RunUntil([&] { return !s.hero->m_IsGrounded; }, 0.2));
    ASSERT_TRUE(s.w.RunUntil([&] { return s.hero->m_IsGrounded; }, 3));
    // Leaves time after touchdown for the landing clip to reach its sound event.
    s.w.RunFor(0.5);
    // Compares the whole list, so a repeated, extra or misplaced event fails as well as a missing
    // one.
    EXPECT_EQ(heard.names, (std::vector<std::string>{"jump", "whoosh", "land"}));
}

TEST(HeroTemplate, ABoostStartPulsesTheCamerasRadialBlur)
{
    Street s;
    // This camera appears after the hero has already run for ten frames, so the effect must reach
    // a blur that was not there when he woke.
    auto& blur = GameObject::Create("Main Camera").AddComponent<game::RadialBlur>();
    blur.blurAMount = 0;
    // No frame runs between this call and the check, so the blur has to be set during the call
    // itself.
    s.hero->OnBoostStarted.Invoke();
    EXPECT_EQ(blur.blurAMount, 0.5f);
}

TEST(HeroTemplate, TakesOffFliesUpAndDivesIntoASuperHeroLanding)
{
    Street s;
    // The camera rig takes the follow target, and the aim ahead of it, off the hero.
    content::hero::CameraLookAtPointVariable()->Value()->SetParent(nullptr);
    EXPECT_GT(s.hero->m_FlyGroundCheckDistance, 0) << "water must be found below";
    Input::Script().Press("Fly");
    ASSERT_TRUE(s.w.RunUntil([&] { return s.hero->Fly(); }, 0.2));
    Input::Script().Hold("FlyUp");
    s.w.RunFor(1.5);
    Input::Script().Release("FlyUp");
    EXPECT_GT(s.hero->transform().Position().y, 15);
    s.w.RunFor(0.5); // the vertical input eases out
    // Measured after the climb has eased out; taken at the release of the key, the remaining drift
    // would count against the hover.
    const float top = s.hero->transform().Position().y;
    s.w.RunFor(1);
    EXPECT_NEAR(s.hero->transform().Position().y, top, 0.05f) << "hovering";

    Animator& animator = *s.hero->GetComponent<Animator>();
    Input::Script().Hold("FlyDown");
    // FlyDown stays held until flight ends by itself, which shows that reaching the ground stops
    // it and not the release of the key.
    ASSERT_TRUE(s.w.RunUntil([&] { return !s.hero->Fly(); }, 3)) << "the landing ends flight";
    Input::Script().Release("FlyDown");
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(State::SuperHeroLanding) ||
                animator.GetNextAnimatorStateInfo(0).IsName(State::SuperHeroLanding));
    // Flight must end close to the street, not high in the air where a fall would follow.
    EXPECT_LT(s.hero->transform().Position().y, 0.5f);
    s.w.RunFor(0.3);
    EXPECT_GT(s.hero->groundImpactPart->ParticleCount(), 0) << "the dust thrown up";
    // Together with the 0.3 seconds above this makes 2 seconds since touchdown, by which time the
    // landing must have cleared its own parameter.
    s.w.RunFor(1.7);
    EXPECT_TRUE(s.hero->m_IsGrounded);
    EXPECT_NEAR(s.hero->transform().Position().y, 0, 1e-2f);
    EXPECT_FALSE(animator.GetBool(Param::SuperHeroLanding));
}

TEST(HeroTemplate, PowersCountTheirUsesOnTheirHudButtons)
{
    // The buttons and the camera rig are built through `before`, so they exist ahead of the hero
    // whose powers use them.
    Street s([] {
        content::hero::BuildAbilityButtons(GameObject::Create("Canvas").AddComponent<RectTransform>().transform());
        // The slam shakes the camera.
        GameObject::Create("CameraRig").AddComponent<game::CameraManager>();
    });
    // Finds a power's button through its shared variable, which must already hold a value, as it
    // is dereferenced unchecked.
    auto button = [](content::hero::Power p) {
        return content::hero::AbilityButtonVariable(p)->Value()->GetComponent<game::AbilityButton>();
    };
    game::AbilityButton* slam = button(content::hero::Power::Slam);
    ASSERT_NE(slam, nullptr);
    EXPECT_TRUE(slam->gameObject().ActiveSelf());
    EXPECT_EQ(slam->m_AbilityCountText->text, "3");
    EXPECT_FALSE(button(content::hero::Power::Fly)->uiParent->gameObject().ActiveSelf()) << "flight is unlimited";

    Animator& animator = *s.hero->GetComponent<Animator>();
    Input::Script().Press("Ability1");
    s.w.RunFrames(3);
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName(content::hero::kGroundSlam) ||
                animator.GetCurrentAnimatorStateInfo(0).IsName(content::hero::kGroundSlam));
    EXPECT_EQ(slam->m_AbilityCountText->text, "2");

    Input::Script().Press("Run");
    Input::Script().Hold("Vertical", 1);
    // The speed read next is the baseline for two checks, the second within 0.01, so the hero
    // needs time to reach a steady run after the slam.
    s.w.RunFor(2);
    const float running = s.Speed();
    Input::Script().Press("Ability2");
    s.w.RunFor(1);
    // At a run of 5 the burst has to exceed 10.
    EXPECT_GT(s.Speed(), running * 2) << "the sprint burst";
    EXPECT_EQ(button(content::hero::Power::Sprint)->m_AbilityCountText->text, "1");
    // Nine seconds after the press the burst must be over and the speed back at the baseline.
    s.w.RunFor(8);
    EXPECT_NEAR(s.Speed(), running, 0.01f) << "back to running when it ends";
}

TEST(HeroTemplate, NoFootstepsWhileFlying)
{
    Street s;
    content::hero::CameraLookAtPointVariable()->Value()->SetParent(nullptr);
    Input::Script().Press("Fly");
    // Counting must not begin until he is in the air, or steps on the street would get into the
    // string.
    ASSERT_TRUE(s.w.RunUntil([&] { return s.hero->Fly(); }, 0.2));
    // Taking off from the street and flying on over it.
    Input::Script().Hold("Vertical", 0.5f);
    EXPECT_EQ(Steps(s, 2), "");
}

// Backed up to a wall, the gameplay camera is pulled in between the wall and the hero: it stays
// behind him and on his side of the wall, whichever way he turns along it.
TEST(HeroTemplate, TheCameraStaysBetweenAWallAndTheHero)
{
    Street s;
    Ref<game::CameraManager> rig;
    // The Street supplies the world and the registered content; its hero reference is then pointed
    // at the hero of this second scene, which has a wall and a camera rig.
    s.w.LoadScene("Wall", [&] {
        auto& ground = GameObject::Create("Street");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({400, 1, 400});
        auto& wall = GameObject::Create("Wall");
        wall.transform().SetPosition({0, 5, -1.6f});
        wall.AddComponent<BoxCollider>().SetSize({40, 10, 1});
        s.hero = Instantiate(*content::hero::HeroTemplate(0), Vector3(0), math::Identity());
        rig = Instantiate(*content::hero::CameraRigTemplate(), Vector3(0), math::Identity());
    });
    EventManager::OnGameInitInvoke();
    // The wall is centred at z = -1.6 and is 1 deep, so the face towards the hero is at -1.6 + 0.5
    // = -1.1.
    const float wallFace = -1.1f;
    for (const float yaw : {0.0f, 25.0f, -25.0f})
    {
        SCOPED_TRACE(yaw);
        s.hero->transform().SetRotation(math::Euler(0, yaw, 0));
        // Called after each turn, so that the camera starts from behind the new heading.
        rig->CameraResetBack();
        s.w.RunFor(1);
        const Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        const Vector3 eye = camera->transform().Position();
        const Vector3 head = s.hero->transform().Position() + Vector3(0, 1.6f, 0);
        EXPECT_GT(eye.z, wallFace) << "on the hero's side of the wall";
        // The dot product is negative when the eye is behind the head. At yaw 0, an eye 0.8 behind
        // gives -0.8. Forward is level here, so height does not matter, and 0.05 allows an eye
        // almost straight above.
        EXPECT_LT(glm::dot(eye - head, s.hero->transform().Forward()), 0.05f) << "behind the hero, not in front";
    }
}
