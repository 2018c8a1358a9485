/*
 * Schedules the outbreaks of a list of fires and completes the task when the last one is out. Each
 * fire reports through onFireExtinguish, which moves one from the remaining count to the
 * extinguished count and refreshes the task line.
 */
#include "quests/FireBlastTask.h"

#include "quests/FireBlast.h"
#include "quests/QuestUI.h"

#include "platform/hud/HUDNavigationElement.h"
#include "platform/runtime/GameObject.h"

namespace game
{
using namespace platform;

void FireBlastTask::Init()
{
    QuestTask::Init();
    // The bare text must be saved first: Counter builds on it, and taskDescription is then
    // overwritten. With three fires, "Put out" becomes "Put out 3/0".
    _description = taskDescription;
    _numberOfFire = static_cast<int>(fire.size());
    taskDescription = Counter();
}

void FireBlastTask::StartTask(game::Quest& quest)
{
    QuestTask::StartTask(quest);
    for (size_t i = 0; i < fire.size(); ++i)
    {
        FireBlast* f = fire[i].Get();
        if (!f) continue;
        if (HUDNavigationElement* marker = f->hud.Get()) marker->gameObject().SetActive(true);
        // Entry 0 breaks out after 2 s and entry 2 after 4 s; an empty entry is skipped but still
        // uses up its second.
        StartCoroutine(Outbreak(*f, kFirstOutbreak + static_cast<float>(i)));
        f->onFireExtinguish.AddListener(this, &FireBlastTask::FireExtinguished);
    }
}

Routine FireBlastTask::Outbreak(Ref<FireBlast> f, float delay)
{
    co_await WaitForSeconds(delay);
    if (FireBlast* burning = f.Get()) burning->BlastFire();
}

void FireBlastTask::FireExtinguished()
{
    --_numberOfFire;
    ++_numberOfFireExtinguish;
    if (game::QuestUI* line = QuestUI.Get()) line->UpdateText(Counter());
    if (_numberOfFire == 0) CompleteTask();
}

std::string FireBlastTask::Counter() const
{
    return _description + " " + std::to_string(fire.size()) + "/" + std::to_string(_numberOfFireExtinguish);
}
} // namespace game
