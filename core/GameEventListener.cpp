/*
 * Joins gameEvent on waking and leaves it on destruction, so gameEvent must be set before Awake.
 */
#include "core/GameEventListener.h"

namespace game
{
void GameEventListener::OnEventRaised() { response.Invoke(); }
void GameEventListener::Awake() { gameEvent->RegisterListener(*this); }
void GameEventListener::OnDestroy() { gameEvent->UnregisterListener(*this); }
} // namespace game
