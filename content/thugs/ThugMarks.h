#pragma once
// What a thug shows the player beyond his body: the view cone on the ground in front of him, the
// alert marker over his head and the health bar above it.
#include "platform/runtime/Object.h"

namespace platform
{
class DecalProjector;
class Slider;
class Transform;
class TweenAnimation;
} // namespace platform

namespace content::thugs
{
/// A fan of `angle` degrees and `radius` metres painted on the ground ahead of `thug`. [Units: m, degrees]
platform::Ref<platform::DecalProjector> AddViewCone(platform::Transform& thug, float radius, float angle);
/// A "!" over the head that pops up and, a moment later, shrinks away; its tween's id is "AttackAlert".
platform::Ref<platform::TweenAnimation> AddAlertMarker(platform::Transform& thug);
/// A world-space bar over the head, hidden behind what stands in front of it.
platform::Ref<platform::Slider> AddHealthBar(platform::Transform& thug);
} // namespace content::thugs
