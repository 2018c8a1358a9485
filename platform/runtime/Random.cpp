/*
 * Draws integers, floats and points from one shared generator. Each draw advances the same state,
 * so adding, removing or reordering calls changes every later result for a given seed.
 */
#include "platform/runtime/Random.h"

namespace platform::Random
{
namespace
{
// xoshiro128** seeded through splitmix64: small, fast and the same on every platform.
struct Generator
{
    // The state must not be all zero, or Next would return 0 forever. Without InitState, each run
    // starts from these same words.
    uint32_t s[4] = {1, 2, 3, 4};

    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t Next()
    {
        // Taken from the state before it is mixed below.
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
    void Seed(uint64_t seed)
    {
        for (int i = 0; i < 4; ++i)
        {
            uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s[i] = static_cast<uint32_t>(z ^ (z >> 31));
        }
    }
};

Generator& G()
{
    static Generator g;
    return g;
}
} // namespace

void InitState(uint64_t seed) { G().Seed(seed); }

int Range(int minInclusive, int maxExclusive)
{
    // An empty range uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Scales 32 random bits to the span without a modulo. For Range(1, 7) the span is 6, and a
    // draw of 0x80000000 gives 3, so the result is 4. The 64-bit types keep the widest int range
    // from overflowing.
    return static_cast<int>(minInclusive + static_cast<int64_t>((static_cast<uint64_t>(G().Next()) * span) >> 32));
}

// A float holds 24 bits exactly; dividing by 2^24 - 1 makes 1.0 reachable.
float Value() { return static_cast<float>(G().Next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Range(float min, float max) { return min + (max - min) * Value(); }

Vector3 OnUnitSphere()
{
    // Equal steps in z cover equal areas of a sphere, so points do not crowd at the poles.
    const float z = Range(-1.0f, 1.0f);
    const float a = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the cube of the radius: a draw of 0.125 gives radius 0.5.
Vector3 InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

Vector2 InsideUnitCircle()
{
    const float a = Range(0.0f, 6.2831853f);
    // Area grows with the square of the radius, so 0.25 gives 0.5.
    const float r = std::sqrt(Value());
    return {r * std::cos(a), r * std::sin(a)};
}
} // namespace platform::Random
