#include "content/Content.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"

namespace content
{
void Register(platform::Engine&, const platform::app::Options&)
{
    // Build index 0 boots first.
    platform::SceneManager::Register("Splash", 0, [] {});
}
} // namespace content
