#pragma once
// One step of a quest: shows its line in the task list, shows its marker on request and reports
// its completion back to its quest. A plain QuestTask is finished from outside (a trigger zone's
// event, a dialogue's end) through CompleteTask.
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"

#include <string>

namespace platform
{
class HUDNavigationElement;
}

namespace game
{
class CameraFocus;
class Quest;
class QuestUI;

class QuestTask : public platform::Component
{
public:
    // --- Editor values ---
    /// False when the task starts, true once it completes; never reset otherwise.
    bool IsCompleted = false;
    /// The text of the task's line.
    std::string taskDescription;
    /// Seconds the task list waits before showing the line. [Units: s]
    static constexpr int QuestTaskShowDelay = 2;
    /// Played when the task starts; the task's line waits for its end.
    platform::Ref<CameraFocus> focus;
    /// Points at the task's goal; hidden until the player asks for a hint. Empty: the first marker
    /// on this object or its active descendants at Init.
    platform::Ref<platform::HUDNavigationElement> hud;
    /// Set in the editor; the task lifecycle credits nothing by itself.
    int taskReward = 0;

    // --- Editor-bound events, in declaration order ---
    platform::Signal<> onTaskInit;
    platform::Signal<> onTaskStart;
    platform::Signal<> onTaskUIUpdated;
    platform::Signal<> onUpdateTask;
    platform::Signal<> onTaskComplete;
    platform::Signal<> onTaskFail;
    platform::Signal<> onCameraFocusEnd;

    // --- Run-time state ---
    /// The owning quest, set when the task starts.
    platform::Ref<game::Quest> Quest;
    /// The task's line, once the task list has made it.
    platform::Ref<game::QuestUI> QuestUI;

    // --- Lifecycle (specialised tasks override Init and StartTask and call these first) ---
    /// At quest start, before any task starts: finds and hides the marker.
    virtual void Init();
    virtual void StartTask(game::Quest& quest);
    /// Runs every frame while enabled.
    virtual void UpdateTask();
    virtual void CompleteTask();
    /// Reports a failure; the task stays started and the quest keeps it as current.
    virtual void FailTask();

    // --- Task line and marker ---
    /// Asks the task list for a line after `delay` seconds and shows the description on it.
    platform::Task<void> SetQuestUI(int delay);
    /// Plays the line's completion sequence; the line later calls `callback`.
    void RemoveQuestUI(platform::Event<> callback);
    /// Shows the marker, when the task has one and is not completed yet.
    void ShowHint();

    void Update() override;

private:
    /// The line request in flight, so a task completed before its line exists still completes it.
    platform::Task<void> m_questUIRequest;
    platform::Task<void> CompleteLineWhenShown(platform::Event<> callback);
    void SendAnalytics(const char* step) const;
};
} // namespace game
