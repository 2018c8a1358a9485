/*
 * Prepares the objects that bring in the gameplay scene's companions. A loader component is given
 * the user-interface scene's name and a shared list of environment scenes, which is built from
 * Environments() on first use and then kept. Lifting the loading panel is left to a separate
 * object that a scene adds only when it needs it.
 */
#include "content/gameplay/GamePlayScene.h"

#include "content/city/EnvironmentScenes.h"
#include "flow/GameplaySceneLoadManager.h"
#include "flow/LoadingManager.h"
#include "platform/runtime/GameObject.h"

#include <string>

namespace content
{
namespace
{
constexpr const char* kUserInterfaceScene = "GameplayUI";

class LoadingPanelRelease : public platform::Component
{
public:
    void Start() override
    {
        // Without a LoadingManager there is no panel to lift, so a null instance is skipped.
        if (auto* loading = game::LoadingManager::Instance()) loading->SetLoadingPanel(false);
    }
};
} // namespace

const std::shared_ptr<game::SceneRefferenceList>& EnvironmentSceneList()
{
    static const auto list = []
    {
        auto l = std::make_shared<game::SceneRefferenceList>();
        const auto& environments = Environments();
        // Labels count from one, indexes from zero: environments[0] is listed as "Level 1".
        for (size_t i = 0; i < environments.size(); ++i)
            l->Data.push_back(std::make_shared<game::SceneDataList>("Level " + std::to_string(i + 1),
                                                                    environments[i].sceneName));
        return l;
    }();
    return list;
}

void BuildGamePlayScene()
{
    auto& loader = platform::GameObject::Create("GameplaySceneLoadManager");
    auto& manager = loader.AddComponent<game::GameplaySceneLoadManager>();
    manager.m_UIScene.m_Scene.SceneName = kUserInterfaceScene;
    manager.m_EnvScenes = EnvironmentSceneList();
}

void AddLoadingPanelRelease()
{
    platform::GameObject::Create("LoadingPanelRelease").AddComponent<LoadingPanelRelease>();
}
} // namespace content
