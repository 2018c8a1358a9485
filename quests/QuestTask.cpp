#include "quests/QuestTask.h"

#include "core/Mev_Analytics.h"
#include "player/CameraFocus.h"
#include "quests/Quest.h"
#include "quests/QuestUI.h"
#include "quests/QuestUIManager.h"
#include "core/Singleton.h"
#include "quests/UIManager.h"

#include "platform/hud/HUDNavigationElement.h"
#include "platform/runtime/GameObject.h"

namespace game
{
using namespace platform;

void QuestTask::Init()
{
    if (!hud) hud = GetComponentInChildren<HUDNavigationElement>();
    if (HUDNavigationElement* marker = hud.Get()) marker->gameObject().SetActive(false);
    onTaskInit.Invoke();
}

void QuestTask::StartTask(game::Quest& quest)
{
    Quest = &quest;
    IsCompleted = false;
    if (CameraFocus* shot = focus.Get())
    {
        shot->Focus();
        shot->onVirtualCameraFocusEnd.AddListener(this, [this] {
            m_questUIRequest = SetQuestUI(QuestTaskShowDelay);
            onCameraFocusEnd.Invoke();
        });
    }
    else
    {
        if (UIManager* ui = RequireService<UIManager>("UIManager")) ui->Focus(false, true);
        m_questUIRequest = SetQuestUI(QuestTaskShowDelay);
    }
    onTaskStart.Invoke();
    SendAnalytics("StartTask");
}

void QuestTask::UpdateTask()
{
    onUpdateTask.Invoke();
}

void QuestTask::Update()
{
    UpdateTask();
}

void QuestTask::CompleteTask()
{
    // A zone fires on every entry; a second completion would hand the quest its next-task step
    // twice (a duplicated line, or the quest completing twice).
    if (IsCompleted) return;
    IsCompleted = true;
    // A task completed out of turn was never started: it has no line, and the quest is not
    // waiting on it. It is skipped when its turn comes.
    if (game::Quest* quest = Quest.Get())
    {
        Event<> next;
        next.Add(quest, &game::Quest::CheckForNextTask);
        RemoveQuestUI(std::move(next));
    }
    onTaskComplete.Invoke();
    if (HUDNavigationElement* marker = hud.Get()) marker->gameObject().SetActive(false);
    SendAnalytics("CompleteTask");
}

void QuestTask::FailTask()
{
    onTaskFail.Invoke();
    SendAnalytics("FailTask");
}

Task<void> QuestTask::SetQuestUI(int delay)
{
    Ref<QuestTask> self(this);
    QuestUIManager* lines = RequireService<QuestUIManager>("QuestUIManager");
    if (!lines) co_return;
    Ref<game::QuestUI> line = co_await lines->AddQuest(delay);
    if (!self || !line) co_return;
    self->QuestUI = line;
    line->Init(self->taskDescription);
    self->onTaskUIUpdated.Invoke();
}

void QuestTask::RemoveQuestUI(Event<> callback)
{
    CompleteLineWhenShown(std::move(callback));
}

Task<void> QuestTask::CompleteLineWhenShown(Event<> callback)
{
    Ref<QuestTask> self(this);
    // Completed before its line appeared: finish the line as soon as it exists, or the quest
    // would never hear back.
    if (!QuestUI && m_questUIRequest.Valid())
    {
        const Task<void> request = m_questUIRequest;
        co_await request;
        if (!self) co_return;
    }
    Ref<game::QuestUI> line = self->QuestUI;
    if (!line) co_return;
    QuestUIManager* lines = RequireService<QuestUIManager>("QuestUIManager");
    if (!lines) co_return;
    co_await lines->RemoveQuest(line, std::move(callback));
}

void QuestTask::ShowHint()
{
    // Between a task's completion and the next task's start the quest still points here; a
    // marker shown then would never be hidden again.
    if (IsCompleted) return;
    if (HUDNavigationElement* marker = hud.Get()) marker->gameObject().SetActive(true);
}

void QuestTask::SendAnalytics(const char* step) const
{
    const game::Quest* quest = Quest ? Quest.Get() : GetComponentInParent<game::Quest>();
    const std::string questName = quest ? quest->gameObject().Name() : std::string();
    Mev_Analytics::LogEvent(questName + " " + gameObject().Name() + " " + step);
}
} // namespace game
