#pragma once
// The scenes of the game's flow: the splash (build index 0), the start screen and the gameplay
// scene.
#include "platform/runtime/Scene.h"

namespace content
{
/// Registers "Splash" (build index 0, boots first), "StartScreen" (1) and "GamePlay" (2). The
/// gameplay scene runs BuildGamePlayScene, then `gamePlayExtras` (its start-up sequence); without
/// them it only lifts the loading panel.
void RegisterFlowScenes(platform::SceneBuilder gamePlayExtras = {});

/// The splash: logo, and a loading indicator shown under the first flash.
void BuildSplashScene();
/// The menu over a lit skyline.
void BuildStartScreenScene();

/// The start screen's link settings: the community chat and the video channel.
struct StartScreenLinks
{
    static constexpr const char* kCommunityChat = "https://aegis.city/community";
    static constexpr const char* kVideoChannel = "https://aegis.city/videos";
};
} // namespace content
