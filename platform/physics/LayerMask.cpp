/*
 * Looks layers up in one table where a layer's number is its index, and builds masks from names
 * through that same lookup.
 */
#include "platform/physics/LayerMask.h"

#include <array>

namespace platform::LayerMask
{
namespace
{
constexpr std::array<std::string_view, 32> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "HurtBox",
    "",        "Interactable",  "Carried",       "Player", "Enemy",
};
} // namespace

int NameToLayer(std::string_view name)
{
    // Slots without a name are empty views, so an empty name would match one of them.
    if (name.empty()) return -1;
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerToName(int layer)
{
    if (layer < 0 || layer >= static_cast<int>(kNames.size())) return {};
    return std::string(kNames[static_cast<size_t>(layer)]);
}

int GetMask(std::initializer_list<std::string_view> names)
{
    int mask = 0;
    // Water (4) and UI (5) give 16 | 32 = 48. The -1 of an unknown name must not reach the shift.
    for (std::string_view n : names)
        if (const int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
    return mask;
}
} // namespace platform::LayerMask
