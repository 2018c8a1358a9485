#include "core/GameEvent.h"

#include "core/GameEventListener.h"

#include <algorithm>

namespace game
{
void GameEvent::Invoke()
{
    // A response may register or unregister listeners; this raise keeps to the set it started with.
    const std::vector<platform::Ref<GameEventListener>> listeners = m_listeners;
    for (const auto& listener : listeners)
        if (listener) listener->OnEventRaised();
}

void GameEvent::RegisterListener(GameEventListener& listener)
{
    const platform::Ref<GameEventListener> ref(listener);
    if (std::find(m_listeners.begin(), m_listeners.end(), ref) == m_listeners.end()) m_listeners.push_back(ref);
}

void GameEvent::UnregisterListener(GameEventListener& listener)
{
    std::erase(m_listeners, platform::Ref<GameEventListener>(listener));
}
} // namespace game
