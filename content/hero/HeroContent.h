#pragma once
// The hero's content: hero templates, the camera rig, the gameplay user-interface scene and the
// gameplay services of the "GamePlay" scene.
namespace content
{
/// Registers the hero templates, the camera rig and the "GameplayUI" scene. Once per engine run.
void RegisterHeroContent();
/// Adds GameManager and CharacterManager (with its try-a-character pop-up) to the scene being
/// built; the "GamePlay" scene builder calls it.
void AddGameplayServices();
} // namespace content
