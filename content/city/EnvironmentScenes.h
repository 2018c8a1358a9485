#pragma once
// The generated city environments the gameplay scene loads additively, and a preview scene.
#include "content/city/CityLayout.h"
#include "content/effects/ScreenEffects.h"

#include <string>
#include <vector>

namespace content
{
struct EnvironmentDefinition
{
    std::string sceneName;
    uint64_t seed;
    CitySettings settings;
    /// The colour grading the gameplay camera takes on in this city.
    CityMood mood = CityMood::Neutral;
};

/// The environment scenes, in the order of the environment list ("CurrentScene" indexes it).
const std::vector<EnvironmentDefinition>& Environments();
/// The layout of an environment (generated once, then cached).
const CityLayout& EnvironmentLayout(size_t index);
/// Registers every environment scene and "city-preview" (environment 0 seen from a fixed camera).
void RegisterEnvironmentScenes(int firstBuildIndex);
} // namespace content
