#pragma once
// The gameplay scene's own services. The gameplay start-up sequence and the hero join it from
// their own builders.
#include "core/SceneRefferenceList.h"

#include <memory>

namespace content
{
/// The environment scenes as the level list ("CurrentScene" indexes it), one shared asset per run.
const std::shared_ptr<game::SceneRefferenceList>& EnvironmentSceneList();
/// Builds the gameplay scene's additive loader: the user-interface scene "GameplayUI" and the
/// environment list.
void BuildGamePlayScene();
/// Stands in for the gameplay start-up sequence where there is none: lifts the loading panel on
/// the scene's first frame.
void AddLoadingPanelRelease();
} // namespace content
