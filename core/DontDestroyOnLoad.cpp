/*
 * Hands its object to the engine's keep-alive call on waking.
 */
#include "core/DontDestroyOnLoad.h"

#include "platform/runtime/Engine.h"

namespace game
{
void DontDestroyOnLoad::Awake() { platform::DontDestroyOnLoad(gameObject()); }
} // namespace game
