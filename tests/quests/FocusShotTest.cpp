// Camera focus shots on game time, and the quest's intro and task shots that use them.
#include "tests/quests/QuestFixture.h"

#include "player/CameraFocus.h"
#include "player/CameraManager.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"

#include <gtest/gtest.h>

#include <optional>

namespace quests_test
{
namespace
{
// Past the start-up sequence's own focus changes and flash.
constexpr double kSettled = 7.5;
// Times are only noticed at the end of a frame, so they need some slack. It stays below the 0.1 s
// between the end blend and the end of the shot, so an end at 5.0 s would still fail the check for
// 5.1 s.
constexpr double kTolerance = 0.06;

// A settled quest world with one hand-built shot in it. `endedAt` stays empty until the shot
// reports its end and then holds that game time, so it tells both whether and when the shot ended.
struct ShotWorld : QuestWorld
{
    Ref<game::CameraFocus> shot;
    Ref<VirtualCamera> shotCamera;
    Ref<CameraBrain> brain;
    Ref<GameObject> meshes;
    std::shared_ptr<game::TransformVar> meshesVar = std::make_shared<game::TransformVar>();
    std::optional<double> endedAt;

    explicit ShotWorld(const std::function<void(game::CameraFocus&)>& configure = {}, bool withRig = true)
    {
        Load();
        RunFor(kSettled);
        // Without the rig, `brain` stays unset until the test calls `BuildRig` itself.
        if (withRig) BuildRig();
        GameObject& object = GameObject::Create("Shot");
        GameObject& cam = GameObject::Create("ShotCamera", object.transform());
        shotCamera = cam.AddComponent<VirtualCamera>();
        game::CameraFocus& focus = object.AddComponent<game::CameraFocus>();
        focus.virtualCameraFocus = *shotCamera;
        meshes = GameObject::Create("Meshes", Hero());
        meshesVar->SetValue(meshes->transform());
        focus.playerMeshes = meshesVar;
        // Runs after the shared set-up and before the first frame, so a test's settings win and
        // are in place before the shot can start.
        if (configure) configure(focus);
        focus.onVirtualCameraFocusEnd.AddListener([this] { endedAt = Time::GameTime(); });
        shot = focus;
        // One frame lets the new components start; the timeline test expects the shot's camera to
        // be off after it.
        RunFrames(1);
    }

    void BuildRig()
    {
        GameObject& rig = GameObject::Create("Rig");
        GameObject& main = GameObject::Create("Main Camera", rig.transform());
        brain = main.AddComponent<CameraBrain>();
        GameObject::Create("GameplayCamera", rig.transform()).AddComponent<VirtualCamera>();
        rig.AddComponent<game::CameraManager>().CameraBrain = *brain;
    }

    // Both conditions are needed: a shot in progress has its camera on at priority 11, and an
    // ended one is expected off at priority 0.
    bool Live() const { return shotCamera->gameObject().ActiveSelf() && shotCamera->priority == 11; }
    bool Controlled() const { return !Ui()._isFocused; }
};
} // namespace

// With the defaults the shot is live at once, switches to the end blend at 5 s, ends at 5.1 s
// and gives the controls back 2 s later; slowed time stretches every step.
TEST(CameraFocus, DefaultTimelineRunsOnGameTime)
{
    // Each scale gets a fresh world. The expected numbers stay the same because they are game
    // time; at 0.5 the 5 s to the end blend take twice as long to run.
    for (const float scale : {1.0f, 0.5f})
    {
        // Linear serves as a marker. The check at 5 s works only if the brain's blend had another
        // style before, otherwise it would match at once.
        ShotWorld w([](game::CameraFocus& f) { f.blendModeEnd.style = CameraBlendDefinition::Style::Linear; });
        EXPECT_FALSE(w.shotCamera->gameObject().ActiveSelf()) << "the focus camera waits for its shot";
        Time::SetTimeScale(scale);
        const double t0 = Time::GameTime();
        w.shot->Focus();
        // Returns the game time since `Focus` at which the condition first held, or -1 on a
        // timeout, which fails every check below. Each call goes on from where the last one
        // stopped, so the checks must stay in timeline order.
        const auto at = [&](const std::function<bool()>& pred) {
            return w.RunUntil(pred, 20) ? Time::GameTime() - t0 : -1.0;
        };
        EXPECT_NEAR(at([&] { return w.Live(); }), 0, kTolerance) << scale;
        EXPECT_TRUE(w.Ui()._isFocused);
        EXPECT_FALSE(w.meshes->ActiveSelf());
        EXPECT_FALSE(w.Ui()._questUiFocus) << "the task list stays unless offQuestUI";
        EXPECT_NEAR(at([&] { return w.brain->defaultBlend.style == CameraBlendDefinition::Style::Linear; }), 5.0,
                    kTolerance)
            << scale;
        EXPECT_TRUE(w.Live()) << "the end blend is set 0.1 s before the camera lets go";
        EXPECT_NEAR(at([&] { return w.endedAt.has_value(); }), 5.1, kTolerance) << scale;
        EXPECT_FALSE(w.shotCamera->gameObject().ActiveSelf());
        EXPECT_EQ(w.shotCamera->priority, 0);
        EXPECT_TRUE(w.meshes->ActiveSelf());
        EXPECT_FALSE(w.Controlled());
        // The end at 5.1 s plus the 2 s delay before the controls return.
        EXPECT_NEAR(at([&] { return w.Controlled(); }), 7.1, kTolerance) << scale;
        EXPECT_TRUE(w.shot->gameObject().ActiveSelf()) << "only a manual end switches the shot off";
        // The time scale is global, so leaving it slowed would stretch the set-up of whatever runs
        // next.
        Time::SetTimeScale(1);
    }
}

TEST(CameraFocus, ControlsStayOffWhenTheShotDoesNotGiveThemBack)
{
    ShotWorld w([](game::CameraFocus& f) { f.onControlsOnEnd = false; });
    w.shot->Focus();
    // Well past 7.1 s, when a default shot returns the controls, so this cannot pass merely
    // because they are late.
    w.RunFor(10);
    EXPECT_TRUE(w.endedAt.has_value());
    EXPECT_TRUE(w.Ui()._isFocused);
}

// A manual shot holds past its timer until FocusEnd; disableAtEnd decides whether it stays on.
TEST(CameraFocus, ManualShotHoldsUntilEndedAndThenFollowsDisableAtEnd)
{
    for (const bool disableAtEnd : {true, false})
    {
        ShotWorld w([&](game::CameraFocus& f) {
            f.endManually = true;
            f.disableAtEnd = disableAtEnd;
        });
        w.shot->Focus();
        // Outlasts the whole default timeline, so a shot that still ended on its timer would be
        // caught.
        w.RunFor(12);
        EXPECT_TRUE(w.Live());
        EXPECT_FALSE(w.endedAt.has_value());
        EXPECT_TRUE(w.shot->gameObject().ActiveSelf()) << "a holding shot ignores disableAtEnd";
        w.shot->FocusEnd();
        w.RunFrames(2);
        EXPECT_FALSE(w.shotCamera->gameObject().ActiveSelf());
        EXPECT_TRUE(w.endedAt.has_value());
        // A manual end is expected to return the controls within two frames, without the 2 s wait
        // of a timed shot.
        EXPECT_TRUE(w.Controlled());
        EXPECT_TRUE(w.meshes->ActiveSelf());
        EXPECT_EQ(w.shot->gameObject().ActiveSelf(), !disableAtEnd);
    }
}

TEST(CameraFocus, AShotStartedBeforeTheRigWaitsForIt)
{
    // The empty function leaves the shot at its defaults, and `false` leaves out the rig.
    ShotWorld w({}, false);
    w.shot->Focus();
    w.RunFor(2);
    EXPECT_FALSE(w.shotCamera->gameObject().ActiveSelf());
    w.BuildRig();
    w.RunFrames(2);
    EXPECT_TRUE(w.Live());
}

// The intro holds the first task back about 8 s; a task's own shot holds its line until the shot
// has ended, and onCameraFocusEnd follows the line request.
TEST(QuestShots, IntroDelaysTheFirstTaskAndATaskShotDelaysItsLine)
{
    QuestWorld w;
    Ref<game::CameraFocus> intro, taskShot;
    game::Quest* quest = nullptr;
    // The builder captures locals by reference and fills `quest`, which the code right after the
    // load dereferences.
    w.Load([&] {
        quest = &MakeQuest("Quest", 2);
        GameObject& introObject = GameObject::Create("Intro", quest->transform());
        intro = introObject.AddComponent<game::CameraFocus>();
        // The timer does not end this shot; the quest has to, which the check on the intro object
        // confirms.
        intro->endManually = true;
        intro->focusTimer = 2.9f;
        quest->introCameraFocus = intro;
        GameObject& shotObject = GameObject::Create("Shot", TaskOf(*quest, 0).transform());
        taskShot = shotObject.AddComponent<game::CameraFocus>();
        taskShot->focusTimer = 1;
        TaskOf(*quest, 0).focus = taskShot;
        return std::vector<game::Quest*>{quest};
    });
    GameObject::Create("Rig").AddComponent<game::CameraManager>().CameraBrain =
        GameObject::Create("Main Camera").AddComponent<CameraBrain>();
    game::QuestTask& task = TaskOf(*quest, 0);
    // Both tasks being listed marks the start of the quest, from which the 8 s of the intro are
    // measured.
    ASSERT_TRUE(w.RunUntil([&] { return quest->tasks.size() == 2; }, 6));
    const double started = Time::GameTime();
    ASSERT_TRUE(w.RunUntil([&] { return static_cast<bool>(task.Quest); }, 10));
    EXPECT_NEAR(Time::GameTime() - started, 8.0, 0.1);
    EXPECT_FALSE(intro->gameObject().ActiveSelf()) << "the intro is switched off once the quest ends it";

    // Empty means the event has not fired, which is different from a fired event that found no
    // line.
    std::optional<bool> lineAtFocusEnd;
    // The line is sampled inside the event, since reading it later could miss the order. Adding
    // the listener now is early enough, as the shot still has about 1.1 s to run.
    task.onCameraFocusEnd.AddListener([&] { lineAtFocusEnd = static_cast<bool>(task.QuestUI); });
    const double taskStarted = Time::GameTime();
    ASSERT_TRUE(w.RunUntil([&] { return lineAtFocusEnd.has_value(); }, 5));
    // The timer of 1 s plus 0.1 s, the same step that takes the default shot from 5 to 5.1 s.
    EXPECT_NEAR(Time::GameTime() - taskStarted, 1.1, 0.1);
    EXPECT_FALSE(*lineAtFocusEnd) << "the line is only requested when the shot ends";
    EXPECT_TRUE(w.RunUntil([&] { return static_cast<bool>(task.QuestUI); }, 6));
}
} // namespace quests_test
