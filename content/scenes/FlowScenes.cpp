/*
 * Registers the game's three scenes by name and build index, each with the function that builds
 * it; the gameplay scene is put together from two parts.
 */
#include "content/scenes/FlowScenes.h"

#include "content/gameplay/GamePlayScene.h"

namespace content
{
void RegisterFlowScenes(platform::SceneBuilder gamePlayExtras)
{
    platform::SceneManager::Register("Splash", 0, &BuildSplashScene);
    platform::SceneManager::Register("StartScreen", 1, &BuildStartScreenScene);
    platform::SceneManager::Register("GamePlay", 2,
                                     [extras = std::move(gamePlayExtras)]
                                     {
                                         // The extras run second, so they can find what the base
                                         // scene has built.
                                         BuildGamePlayScene();
                                         if (extras)
                                             extras();
                                         else
                                             AddLoadingPanelRelease();
                                     });
}
} // namespace content
