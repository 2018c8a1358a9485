#pragma once
// Everything an editor would have made: scenes, templates, start-up hooks.
#include "platform/app/Options.h"

namespace platform
{
class Engine;
}

namespace content
{
/// Registers every scene, template and start-up hook of the game with `engine`.
void Register(platform::Engine& engine, const platform::app::Options& options);
} // namespace content
