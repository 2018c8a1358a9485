#pragma once
// The gameplay user-interface scene: on-screen controls and a minimal HUD.
namespace content::hero
{
inline constexpr const char* kGameplayUIScene = "GameplayUI";
/// Builds the scene's objects into the scene being built.
void BuildGameplayUI();
} // namespace content::hero
