// The task chain: staged task lines, the completion sequence and its hand-over, the in-order rule,
// hints, and the quest manager's choice.
#include "tests/quests/QuestFixture.h"

#include "core/EventManager.h"
#include "quests/QuestUI.h"
#include "quests/QuestUIManager.h"

#include "platform/hud/HUDNavigationElement.h"
#include "platform/runtime/Prefs.h"
#include "platform/text/Typewriter.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <functional>

namespace quests_test
{
namespace
{
constexpr double kTolerance = 0.05;

// Counts OnQuestCompleted raises while alive.
struct QuestCompletedCounter
{
    static inline int count = 0;
    static void Count() { ++count; }
    QuestCompletedCounter()
    {
        count = 0;
        game::EventManager::OnQuestCompleted.Add(&Count);
    }
    ~QuestCompletedCounter() { game::EventManager::OnQuestCompleted.Remove(&Count); }
};

bool Started(game::QuestTask& task)
{
    return task.Quest && !task.IsCompleted;
}
bool HasLine(game::QuestTask& task)
{
    return static_cast<bool>(task.QuestUI);
}
const std::string& Header()
{
    return game::QuestUIManager::Instance()->objectiveText->ShownText();
}

struct OneQuest : QuestWorld
{
    game::Quest* quest = nullptr;
    explicit OneQuest(int tasks)
    {
        Load(
            [this, tasks]
            {
                quest = &MakeQuest("Quest", tasks);
                return std::vector<game::Quest*>{quest};
            });
        // The game manager raises OnCurrentQuestInit about 3 s in.
        EXPECT_TRUE(RunUntil([&] { return Started(Task(0)); }, 5));
    }
    game::QuestTask& Task(int i) { return TaskOf(*quest, i); }
};
} // namespace

TEST(TaskList, LinesAppearOnTheirStagedTimeline)
{
    OneQuest w(2);
    double t0 = w.Now();
    auto at = [&](const std::function<bool()>& pred) { return w.RunUntil(pred, 10) ? w.Now() - t0 : -1.0; };

    // First line after a scene load: header cleared at 2.5 s, "Objective" typed from 4 s, line at 6 s.
    EXPECT_NEAR(at([] { return Header() == "Objective"; }), 4.0, kTolerance);
    EXPECT_NEAR(at([&] { return HasLine(w.Task(0)); }), 6.0, kTolerance);
    const Ref<game::QuestUI> first = w.Task(0).QuestUI;
    EXPECT_EQ(first->typewriter->ShownText(), "Do 0");
    EXPECT_FALSE(first->toggle->IsOn());

    // The completion sequence, from CompleteTask.
    w.Task(0).CompleteTask();
    t0 = w.Now();
    EXPECT_NEAR(at([&] { return first->toggle->IsOn(); }), 0.75, kTolerance);
    EXPECT_NEAR(at([&] { return first->typewriter->IsDisappearing(); }), 1.95, kTolerance);
    EXPECT_NEAR(at([&] { return first->questContainer->GetTween().IsPlaying(); }), 3.45, kTolerance);
    EXPECT_FALSE(Started(w.Task(1)));
    // The line template's own wiring hands over to the quest at the end of its fade: 4.45 s.
    EXPECT_NEAR(at([&] { return Started(w.Task(1)); }), 4.45, kTolerance);
    EXPECT_EQ(w.quest->currentActiveTask.Get(), &w.Task(1));
    EXPECT_NEAR(at([&] { return !first; }), 5.45, kTolerance);

    // Later lines: 0.1 + 0.1 + 2 s after their task starts.
    EXPECT_NEAR(at([&] { return HasLine(w.Task(1)); }), 4.45 + 2.2, kTolerance);
    EXPECT_EQ(w.Task(1).QuestUI->typewriter->ShownText(), "Do 1");
}

TEST(TaskList, UpdateTextRetypesWithoutTouchingTheTick)
{
    OneQuest w(1);
    ASSERT_TRUE(w.RunUntil([&] { return HasLine(w.Task(0)); }, 8));
    game::QuestUI& line = *w.Task(0).QuestUI;
    line.toggle->SetIsOn(true);
    line.UpdateText("Rescue 1/3");
    EXPECT_EQ(line.typewriter->ShownText(), "Rescue 1/3");
    EXPECT_TRUE(line.typewriter->IsTyping());
    EXPECT_TRUE(line.toggle->IsOn());
}

TEST(TaskList, HandOverBeforeACallbackIsStoredDoesNothing)
{
    OneQuest w(2);
    ASSERT_TRUE(w.RunUntil([&] { return HasLine(w.Task(0)); }, 8));
    w.Task(0).QuestUI->OnQuestCompleteInvoke(0);
    w.RunFor(1);
    EXPECT_EQ(w.quest->currentActiveTask.Get(), &w.Task(0));
    EXPECT_FALSE(Started(w.Task(1)));
}

TEST(QuestFlow, TasksRunInListOrderAndOneCompletedOutOfTurnIsSkipped)
{
    QuestCompletedCounter completed;
    OneQuest w(3);
    ASSERT_TRUE(w.RunUntil([&] { return HasLine(w.Task(0)); }, 8));

    // Task 2 is finished early by some outside event: it has no line and the quest stays on task 0.
    w.Task(2).CompleteTask();
    EXPECT_TRUE(w.Task(2).IsCompleted);
    w.RunFor(6);
    EXPECT_EQ(w.quest->currentActiveTask.Get(), &w.Task(0));
    EXPECT_FALSE(HasLine(w.Task(2)));

    // A failure reports but changes nothing.
    int failures = 0;
    w.Task(0).onTaskFail.AddListener([&] { ++failures; });
    w.Task(0).FailTask();
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(w.Task(0).IsCompleted);
    EXPECT_EQ(w.quest->currentActiveTask.Get(), &w.Task(0));

    w.Task(0).CompleteTask();
    ASSERT_TRUE(w.RunUntil([&] { return Started(w.Task(1)); }, 6));
    ASSERT_TRUE(w.RunUntil([&] { return HasLine(w.Task(1)); }, 4));
    w.Task(1).CompleteTask();
    // Task 2 is skipped: the quest completes once the last line's sequence has played.
    w.RunFor(4.3);
    EXPECT_EQ(completed.count, 0);
    ASSERT_TRUE(w.RunUntil([&] { return completed.count > 0; }, 1));
    w.RunFor(5);
    EXPECT_EQ(completed.count, 1);
    EXPECT_FALSE(HasLine(w.Task(2)));
    EXPECT_TRUE(w.Ui()._isFocused);
}

TEST(QuestFlow, ATaskCompletedBeforeItsLineOrTwiceStillAdvancesOnce)
{
    QuestCompletedCounter completed;
    OneQuest w(2);
    // Finished at once (the hero already stood in the zone) and again (walked out and back in).
    w.Task(0).CompleteTask();
    w.Task(0).CompleteTask();
    // The line still appears, ticks and hands over.
    ASSERT_TRUE(w.RunUntil([&] { return Started(w.Task(1)); }, 6 + 4.45 + 0.2));
    w.Task(1).CompleteTask();
    ASSERT_TRUE(w.RunUntil([&] { return HasLine(w.Task(1)); }, 3));
    w.Task(1).CompleteTask();
    w.RunFor(8);
    EXPECT_EQ(completed.count, 1);
    EXPECT_EQ(game::QuestUIManager::Instance()->questContainer->ChildCount(), 0u);
}

TEST(QuestFlow, HintShowsTheCurrentTasksMarkerUntilItCompletes)
{
    QuestWorld w;
    game::Quest* quest = nullptr;
    Ref<GameObject> marker;
    w.Load(
        [&]
        {
            quest = &MakeQuest("Quest", 2);
            GameObject& m = GameObject::Create("Marker", TaskOf(*quest, 0).transform());
            m.AddComponent<HUDNavigationElement>();
            marker = m;
            return std::vector<game::Quest*>{quest};
        });
    ASSERT_TRUE(w.RunUntil([&] { return Started(TaskOf(*quest, 0)); }, 5));
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(TaskOf(*quest, 0).hud.Get(), marker->GetComponent<HUDNavigationElement>());

    w.RunFor(4.5); // the start-up flash (3 s to 7 s) has cleared
    w.Click(content::hud::kHintButton);
    EXPECT_TRUE(marker->ActiveSelf());
    TaskOf(*quest, 0).CompleteTask();
    EXPECT_FALSE(marker->ActiveSelf());
    // Asking again before the next task starts does not bring the finished goal back.
    w.Click(content::hud::kHintButton);
    EXPECT_FALSE(marker->ActiveSelf());

    // The next task has no marker: a hint shows nothing.
    ASSERT_TRUE(w.RunUntil([&] { return Started(TaskOf(*quest, 1)); }, 8));
    w.Click(content::hud::kHintButton);
    EXPECT_FALSE(marker->ActiveSelf());
}

TEST(QuestManager, TheSavedIndexPicksTheOnlyQuestSwitchedOn)
{
    QuestWorld w;
    Prefs::SetInt("CurrentQuest", 3);
    std::vector<game::Quest*> quests;
    w.Load(
        [&]
        {
            for (int i = 0; i < 5; ++i)
                quests.push_back(&MakeQuest("Quest" + std::to_string(i), 1));
            quests[3]->playerInitPosition->SetPosition({42, 0, -7});
            return quests;
        });
    ASSERT_TRUE(w.RunUntil([&] { return Started(TaskOf(*quests[3], 0)); }, 5));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(quests[i]->gameObject().ActiveSelf(), i == 3) << i;
    EXPECT_EQ(w.Hero().Position(), Vector3(42, 0, -7));
    EXPECT_FALSE(TaskOf(*quests[0], 0).Quest);
}
} // namespace quests_test
