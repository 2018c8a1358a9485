/*
 * Keeps one text label in the coin service's list, so balance changes reach it. Start adds the
 * label and listens for scene changes; the first change whose previous scene has no name takes it
 * out and ends the listening.
 */
#include "flow/CoinsText.h"

#include "flow/EconmyManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

#include <algorithm>

namespace game
{
void CoinsText::Start()
{
    m_Text = GetComponent<platform::Text>();
    if (EconmyManager* economy = EconmyManager::Instance())
    {
        economy->m_CoinsText.push_back(m_Text);
        // Adding 0 leaves the balance alone but rewrites the labels, so the one registered just
        // above shows the current amount at once.
        economy->SetCoins(0);
    }
    platform::SceneManager::ActiveSceneChanged().Add(this, &CoinsText::ChangedActiveScene);
}

// The notification never reaches a destroyed label; dropping the entry keeps the list short.
void CoinsText::OnDestroy()
{
    platform::SceneManager::ActiveSceneChanged().Remove(this, &CoinsText::ChangedActiveScene);
}

void CoinsText::ChangedActiveScene(platform::Scene current, platform::Scene next)
{
    std::string name = current.Name();
    if (name.empty())
    {
        RemoveText();
        platform::SceneManager::ActiveSceneChanged().Remove(this, &CoinsText::ChangedActiveScene);
        name = "Replaced";
    }
    platform::Log::Info("Scenes: " + name + ", " + next.Name());
}

void CoinsText::RemoveText()
{
    EconmyManager* economy = EconmyManager::Instance();
    // Without a coin service there is no list to leave.
    if (!economy) return;
    auto& labels = economy->m_CoinsText;
    const auto it = std::find(labels.begin(), labels.end(), m_Text);
    if (it != labels.end()) labels.erase(it);
}
} // namespace game
