#pragma once
// A quest: an ordered list of tasks found on its object and active descendants, started one at a
// time; the last one completed raises OnQuestCompleted on the event bus.
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"

#include <vector>

namespace platform
{
class Transform;
}

namespace game
{
class CameraFocus;
class QuestTask;

class Quest : public platform::Component
{
public:
    // --- Editor values ---
    /// Where the hero is placed when the quest starts.
    platform::Ref<platform::Transform> playerInitPosition;
    /// The task most recently started; empty before the first.
    platform::Ref<QuestTask> currentActiveTask;
    /// The opening shot; empty: the quest has no intro and its first task starts at once.
    platform::Ref<CameraFocus> introCameraFocus;
    platform::Signal<> onStartQuest;
    platform::Signal<> onQuestCompleted;
    /// Rebuilt at quest start, in hierarchy order; tasks on inactive objects are not part of it.
    std::vector<platform::Ref<QuestTask>> tasks;

    // --- Operations ---
    void StartQuest();
    /// The opening: the intro shot, the hero's intro pose, then the first task, about 8 s in.
    platform::Task<void> SuperHeroIntro();
    /// Starts tasks[taskIndex] (a missing task is a configuration error: throws).
    void StartTask(int taskIndex);
    /// Starts the first unfinished task in list order, or completes the quest when none is left.
    void CheckForNextTask();
    void QuestCompleted();

private:
    /// Reached through OnHintShow while the quest runs.
    void ShowHint();
};
} // namespace game
