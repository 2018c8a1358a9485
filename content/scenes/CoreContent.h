#pragma once
// The start-up services: the hook and the template it instantiates before the first scene.

namespace platform
{
class Engine;
}

namespace content
{
/// Registers the "GameEssentials" template and the start-up hook that instantiates it.
void RegisterCore(platform::Engine& engine);
} // namespace content
