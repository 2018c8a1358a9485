#pragma once
// Radar dishes sweeping on the rooftops of a city.
#include "content/city/CityLayout.h"

#include "platform/runtime/Math.h"

namespace platform
{
class Transform;
}

namespace content
{
/// A radar dish standing on `roofTop` (world), under `parent`, its head turning.
void AddRadarDish(platform::Transform& parent, const platform::Vector3& roofTop);
/// Puts a turning radar dish on each of the `count` tallest roofs near the hero's start, under `parent`.
void AddRadarDishes(const CityLayout& layout, platform::Transform& parent, int count = 3);
} // namespace content
