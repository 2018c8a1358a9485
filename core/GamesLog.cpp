/*
 * Sets the engine log's switch once, on waking, from the build type.
 */
#include "core/GamesLog.h"

#include "platform/runtime/Log.h"

namespace game
{
void GamesLog::Awake() { platform::Log::SetEnabled(platform::Log::IsDebugBuild()); }
} // namespace game
