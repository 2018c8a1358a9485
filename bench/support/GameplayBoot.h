#pragma once
// Boots the real game headless into gameplay, with the hero spawned in the city.
#include <string>

namespace platform
{
class Engine;
}
namespace game
{
class CharacterController;
}

namespace bench
{
/// Registers the game's content and scenes as the game does, boots "GamePlay" and runs frames until the start-up
/// sequence has handed over. Returns the hero, or nullptr (after a message) when he did not come up.
game::CharacterController* BootGameplay(platform::Engine& engine, const char* program);
/// Holds run and a slight turn, so the hero runs a wide circle, with the camera turning slowly.
void RunInCircles();
} // namespace bench
