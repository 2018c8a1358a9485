#include "content/Content.h"

#include "content/scenes/CoreContent.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"

namespace content
{
void Register(platform::Engine& engine, const platform::app::Options&)
{
    RegisterCore(engine);
    // Build index 0 boots first.
    platform::SceneManager::Register("Splash", 0, [] {});
}
} // namespace content
