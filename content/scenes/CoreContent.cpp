#include "content/scenes/CoreContent.h"

#include "core/DontDestroyOnLoad.h"
#include "core/GameEssentials.h"
#include "core/GamesLog.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Template.h"

#include <memory>

namespace content
{
namespace
{
// Root of the services that outlive every scene change; the services join it as they are built.
platform::Transform& BuildGameEssentials()
{
    auto& root = platform::GameObject::Create("GameEssentials");
    root.AddComponent<game::DontDestroyOnLoad>();
    root.AddComponent<game::GamesLog>();
    return root.transform();
}
} // namespace

void RegisterCore(platform::Engine& engine)
{
    platform::Resources::Register(
        std::make_shared<platform::Template<platform::Transform>>("GameEssentials", &BuildGameEssentials));
    engine.AddStartupHook(&game::GameEssentials::OnRuntimeInitialized);
}
} // namespace content
