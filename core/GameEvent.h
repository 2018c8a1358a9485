#pragma once
#include "core/ScriptableObject.h"
#include "platform/runtime/Object.h"

#include <vector>

namespace game
{
class GameEventListener;

/// A shared trigger raised from editor-bound events; its listeners run their responses.
class GameEvent : public ScriptableObject
{
public:
    /// Registered listeners, each once.
    std::vector<platform::Ref<GameEventListener>> m_listeners;

    /// Runs the response of every listener registered when the raise began.
    void Invoke();
    /// A second registration of the same listener changes nothing.
    void RegisterListener(GameEventListener& listener);
    void UnregisterListener(GameEventListener& listener);
};
} // namespace game
