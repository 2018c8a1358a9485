/*
 * Turns the saved index into a running quest. Init is called through the event subscription held
 * by the class, independently of OnEnable, which switches on the environment.
 */
#include "quests/QuestManager.h"

#include "core/EventManager.h"
#include "flow/DataManager.h"
#include "quests/Quest.h"

#include "platform/runtime/GameObject.h"

#include <stdexcept>
#include <string>

namespace game
{
using namespace platform;

void QuestManager::OnEnable()
{
    if (GameObject* env = ENV.Get()) env->SetActive(true);
}

void QuestManager::Init()
{
    for (const Ref<Quest>& quest : quests)
        if (quest) quest->gameObject().SetActive(false);
    const int index = DataManager::CurrentQuestIndex();
    if (index < 0 || static_cast<size_t>(index) >= quests.size() || !quests[index])
        throw std::out_of_range("No quest for the saved quest index " + std::to_string(index));
    Quest& quest = *quests[index];
    // The object must be active before StartQuest, which collects its tasks from active objects.
    quest.gameObject().SetActive(true);
    quest.StartQuest();
}
} // namespace game
