/*
 * Hooks each civilian's record to one rescue callback and counts the rescues down to completion.
 * Init has to run first, because it sets the count and keeps the bare text on which later counter
 * texts are built. CivilianSaved refreshes the text and the line before it completes the task, so
 * the final count still reaches the line.
 */
#include "quests/SaveCivilianTask.h"

#include "core/MevMethods.h"
#include "quests/Civilian.h"
#include "quests/QuestUI.h"

#include "platform/hud/HUDNavigationElement.h"
#include "platform/runtime/GameObject.h"

namespace game
{
using namespace platform;

void SaveCivilianTask::Init()
{
    QuestTask::Init();
    _numberOfCivilians = static_cast<int>(civilians.size());
    for (size_t i = 0; i < civilians.size(); ++i)
        civilians[i].Init(static_cast<int>(i), *this, [this] { CivilianSaved(); });
    // Kept before the next line overwrites it; CounterText starts from this copy, so a new counter
    // replaces the old one.
    _description = taskDescription;
    taskDescription = CounterText();
}

void SaveCivilianTask::StartTask(game::Quest& quest)
{
    QuestTask::StartTask(quest);
    for (CiviliansToSaveData& record : civilians)
    {
        Civilian* c = record.civilian.Get();
        if (!c) continue;
        if (HUDNavigationElement* marker = c->hud.Get()) marker->gameObject().SetActive(true);
        const Ref<Civilian> ref(c);
        // The civilian may be gone when the delay ends, so the callback holds a Ref and looks it
        // up again.
        MevMethods::ActionWithDelay(kHelpMeDelay, [ref] {
            if (Civilian* crying = ref.Get()) crying->HelpMeClipsSounds();
        });
    }
}

void SaveCivilianTask::CivilianSaved()
{
    --_numberOfCivilians;
    ++_numberOfCiviliansSaved;
    // A line made after this rescue shows the count too.
    taskDescription = CounterText();
    // The inherited member QuestUI hides the type of the same name, hence the qualified
    // game::QuestUI.
    if (game::QuestUI* line = QuestUI.Get()) line->UpdateText(taskDescription);
    if (_numberOfCivilians == 0) CompleteTask();
}

std::string SaveCivilianTask::CounterText() const
{
    return _description + " " + std::to_string(civilians.size()) + "/" + std::to_string(_numberOfCiviliansSaved);
}
} // namespace game
