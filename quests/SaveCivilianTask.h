#pragma once
// A rescue task: every civilian of its list is to be carried to his own safe zone; the task's line
// counts the rescues ("3/0", then "3/1": the total first) and the task completes with the last.
#include "quests/CiviliansToSaveData.h"
#include "quests/QuestTask.h"

#include <deque>
#include <string>

namespace game
{
class SaveCivilianTask : public QuestTask
{
public:
    /// A civilian cries for help this long after the task starts. [Units: s]
    static constexpr float kHelpMeDelay = 2;

    // --- Editor values ---
    /// The civilians and their zones. A deque: the records' wiring holds on to them.
    std::deque<CiviliansToSaveData> civilians;

    // --- Run-time state ---
    /// Still to rescue.
    int _numberOfCivilians = 0;
    int _numberOfCiviliansSaved = 0;
    /// The task text without the counter.
    std::string _description;

    void Init() override;
    void StartTask(game::Quest& quest) override;

private:
    void CivilianSaved();
    std::string CounterText() const;
};
} // namespace game
