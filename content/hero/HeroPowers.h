#pragma once
// The hero's flight set-up and powers: flight tunables, the aim point, trails and effects, the
// fly toggle, the ground slam and the sprint burst, each wired to its HUD ability button.
namespace platform
{
class Animator;
}

namespace content::hero
{
/// Adds everything to the hero whose animator is `hero` (its root object carries the
/// locomotion component and the camera's follow target "CameraLookAtPoint").
void AddHeroPowers(platform::Animator& hero);
} // namespace content::hero
