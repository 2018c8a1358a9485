#pragma once

namespace game
{
/// A float range; its users decide how to read it (normalised-time windows are open intervals).
struct MinMax
{
    float min = 0;
    float max = 0;

    constexpr MinMax() = default;
    constexpr MinMax(float min_, float max_) : min(min_), max(max_) {}
    constexpr float Min() const { return min; }
    constexpr float Max() const { return max; }
};
} // namespace game
