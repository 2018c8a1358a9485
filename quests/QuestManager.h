#pragma once
// Picks the quest at the saved quest index, switches every other quest off and starts it.
#include "core/EventManager.h"
#include "platform/runtime/Subscription.h"
#include "core/Singleton.h"

#include <vector>

namespace platform
{
class GameObject;
}

namespace game
{
class Quest;

class QuestManager : public Singleton<QuestManager>
{
public:
    // --- Editor values ---
    /// The environment root; switched on whenever the manager is enabled.
    platform::Ref<platform::GameObject> ENV;
    /// Entry i is played when the saved quest index is i (0-4, so at least five entries).
    std::vector<platform::Ref<Quest>> quests;

    void OnEnable() override;

private:
    platform::Subscription m_questInit{this, EventManager::OnCurrentQuestInit, &QuestManager::Init};
    /// Runs on OnCurrentQuestInit, once the hero and the camera exist.
    void Init();
};
} // namespace game
