/*
 * Drives a quest through its tasks. StartQuest places the hero, collects and initialises the
 * tasks, and starts the first one directly or after the intro coroutine. A completed task calls
 * back into CheckForNextTask, which starts the next open task or finishes the quest. The hint
 * subscription lasts from StartQuest to QuestCompleted and goes to the current task.
 */
#include "quests/Quest.h"

#include "core/EventManager.h"
#include "core/Mev_Analytics.h"
#include "flow/GameManager.h"
#include "player/CameraFocus.h"
#include "player/CharacterAnimation.h"
#include "quests/QuestTask.h"
#include "core/Singleton.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game
{
using namespace platform;

void Quest::StartQuest()
{
    Transform* start = playerInitPosition.Get();
    if (!start) throw std::runtime_error("Quest " + gameObject().Name() + " has no playerInitPosition");
    if (GameManager* game = RequireService<GameManager>("GameManager")) game->SetPlayerPosition(*start);
    EventManager::OnHintShow.Add(this, &Quest::ShowHint);
    tasks.clear();
    for (QuestTask* task : GetComponentsInChildren<QuestTask>())
        tasks.emplace_back(task);
    // Init hides a task's marker, so it has to run on the whole list before a started task may
    // show any.
    for (const Ref<QuestTask>& task : tasks)
        if (task) task->Init();
    onStartQuest.Invoke();
    if (introCameraFocus)
        SuperHeroIntro();
    else
        StartTask(0);
}

Task<void> Quest::SuperHeroIntro()
{
    // The shot lasts from 1 s to 5 s, with the pose at 2 s, and the first task follows at 8 s. The
    // quest may be destroyed during a wait, hence the test after each one.
    Ref<Quest> self(this);
    co_await Delay(1000);
    if (!self) co_return;
    if (CameraFocus* shot = self->introCameraFocus.Get()) shot->Focus();
    co_await Delay(1000);
    if (!self) co_return;
    if (GameManager* game = GameManager::Instance(); game && game->player && !game->player->IsNull())
        if (Animator* animator = game->player->Value()->GetComponent<Animator>())
            animator->CrossFade(CharacterAnimation::State::Intro, 0.1f);
    co_await Delay(3000);
    if (!self) co_return;
    if (CameraFocus* shot = self->introCameraFocus.Get()) shot->FocusEnd();
    co_await Delay(3000);
    if (!self) co_return;
    self->StartTask(0);
}

void Quest::StartTask(int taskIndex)
{
    if (taskIndex < 0 || static_cast<size_t>(taskIndex) >= tasks.size() || !tasks[taskIndex])
        throw std::out_of_range("Quest " + gameObject().Name() + " has no task " + std::to_string(taskIndex));
    QuestTask& task = *tasks[taskIndex];
    task.StartTask(*this);
    // Set after the task has started, so an exception from its StartTask leaves the previous task
    // current.
    currentActiveTask = &task;
}

// Call this after a completion: while the current task is still open, it would be found and
// started again. With tasks 0 and 2 completed, task 1 starts; when that is done too, nothing is
// open and the quest completes.
void Quest::CheckForNextTask()
{
    // Decided before the loop starts anything. Empty entries count as completed.
    const bool allCompleted =
        std::all_of(tasks.begin(), tasks.end(), [](const Ref<QuestTask>& t) { return !t || t->IsCompleted; });
    for (size_t i = 0; i < tasks.size(); ++i)
    {
        if (tasks[i] && !tasks[i]->IsCompleted)
        {
            StartTask(static_cast<int>(i));
            break;
        }
    }
    if (allCompleted) QuestCompleted();
}

void Quest::QuestCompleted()
{
    EventManager::OnQuestCompletedInvoke();
    onQuestCompleted.Invoke();
    EventManager::OnHintShow.Remove(this, &Quest::ShowHint);
    Mev_Analytics::LogEvent(gameObject().Name() + " CompleteQuest");
}

void Quest::ShowHint()
{
    // Until a first task has been started, as during the intro, a hint has no target and does
    // nothing.
    if (QuestTask* task = currentActiveTask.Get()) task->ShowHint();
}
} // namespace game
