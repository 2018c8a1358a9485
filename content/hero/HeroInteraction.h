#pragma once
// The hero's interaction with the world (hovering, using and carrying) and the shared variables
// that join it to the HUD and to what he carries.
#include <memory>

namespace platform
{
class Animator;
class Transform;
} // namespace platform

namespace game
{
class TransformVar;
}

namespace content::hero
{
/// The HUD's prompt text, message text and interact button, published by the HUD.
std::shared_ptr<game::TransformVar> InteractTextVariable();
std::shared_ptr<game::TransformVar> MessageTextVariable();
std::shared_ptr<game::TransformVar> ActionButtonVariable();
/// The point on the hero's shoulder a carried item hangs from, published by the hero.
std::shared_ptr<game::TransformVar> CarryPointVariable();

/// The interaction system on the hero, and his carry point.
void AddHeroInteraction(platform::Animator& hero);
/// The carry point on top of a character's right shoulder, published in CarryPointVariable.
platform::Transform& AddCarryPoint(platform::Animator& character);
} // namespace content::hero
