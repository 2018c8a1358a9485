/*
 * Loads a template by name from the built-in resources and places one copy of it at the origin. A
 * failed load is logged as an error and start-up goes on.
 */
#include "core/GameEssentials.h"

#include "core/Mev_Log.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Template.h"

namespace game
{
void GameEssentials::OnRuntimeInitialized()
{
    if (auto essentials = platform::Resources::Load("GameEssentials"))
        platform::Instantiate(*essentials, platform::Vector3(0), platform::math::Identity());
    else
        platform::Log::Error("Failed to load prefab from Resources folder! GameEssentials");
    Mev_Log::LogEvent(Mev_Log::Arrow("GameEssentials") + Mev_Log::Arrow(" is ") + Mev_Log::ColorGreen(" Loaded"));
}
} // namespace game
