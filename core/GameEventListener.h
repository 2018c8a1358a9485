#pragma once
#include "core/GameEvent.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <memory>

namespace game
{
/// Runs `response` whenever `gameEvent` is raised, from its creation to its destruction (also
/// while switched off).
class GameEventListener : public platform::Component
{
public:
    // --- Editor values ---
    std::shared_ptr<GameEvent> gameEvent;
    platform::Signal<> response;

    void OnEventRaised();

    void Awake() override;
    void OnDestroy() override;
};
} // namespace game
