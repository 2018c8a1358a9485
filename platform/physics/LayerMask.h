#pragma once
// Physics layers: 32 numbered layers, some of them named, and bit masks over them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform
{
/// Mask of every layer.
constexpr int AllLayers = ~0;
/// What queries look at by default: every layer but "Ignore Raycast" (layer 2).
constexpr int DefaultRaycastLayers = ~(1 << 2);

namespace LayerMask
{
/// Number of a named layer, or -1 when no layer has that name.
int NameToLayer(std::string_view name);
/// Name of `layer`; empty for an unnamed layer or one outside [0, 31].
std::string LayerToName(int layer);
/// Mask with the bits of the named layers; unknown names add nothing.
int GetMask(std::initializer_list<std::string_view> names);
} // namespace LayerMask
} // namespace platform
