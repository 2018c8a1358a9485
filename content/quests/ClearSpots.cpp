#include "content/quests/ClearSpots.h"

#include "content/city/CityLayout.h"

#include <cmath>

namespace content
{
using namespace platform;

namespace
{
/// What stands on a spot keeps this far from anything solid. [Units: m]
constexpr float kClearance = 1.6f;
} // namespace

// Whether a body fits at `at`, away from everything solid of the city.
bool ClearGround(const CityLayout& layout, const Vector3& at)
{
    for (const CityPiece& p : layout.pieces)
    {
        const bool walkable = p.kind == CityPieceKind::Ground || p.kind == CityPieceKind::Road ||
                              p.kind == CityPieceKind::Sidewalk || p.kind == CityPieceKind::Marking;
        if (walkable || (!p.solid && p.kind != CityPieceKind::Water)) continue;
        // Turned and pitched pieces (ramps) count by the sphere around them.
        const bool turned = p.yaw != 0 || p.pitch != 0;
        const float reach = turned ? 0.5f * glm::length(p.size) : 0;
        const float halfX = (turned ? reach : p.size.x * 0.5f) + kClearance;
        const float halfY = turned ? reach : p.size.y * 0.5f;
        const float halfZ = (turned ? reach : p.size.z * 0.5f) + kClearance;
        const bool overHead = p.center.y - halfY > at.y + 2.5f;
        const bool underFoot = p.center.y + halfY < at.y + 0.3f;
        if (overHead || underFoot) continue;
        if (std::abs(at.x - p.center.x) < halfX && std::abs(at.z - p.center.z) < halfZ) return false;
    }
    return true;
}

// `count` clear spots on a ring around `center`, spread out, starting on the side facing `toward`.
std::vector<Vector3> ClearSpots(const CityLayout& layout, const Vector3& center, const Vector3& toward, int count,
                           float ring)
{
    constexpr int kTries = 24;
    const float start = std::atan2(toward.x - center.x, toward.z - center.z);
    std::vector<Vector3> spots;
    for (float r = ring; static_cast<int>(spots.size()) < count && r > 0.5f; r -= 1.5f)
        for (int i = 0; i < kTries && static_cast<int>(spots.size()) < count; ++i)
        {
            // Every other try on the far side, so the spots spread around the ring.
            const float a = start + 6.2831853f * static_cast<float>((i * 7) % kTries) / kTries;
            const Vector3 at = center + Vector3(std::sin(a), 0, std::cos(a)) * r;
            bool apart = ClearGround(layout, at);
            for (const Vector3& s : spots) apart = apart && math::Distance(s, at) > 3.5f;
            if (apart) spots.push_back(at);
        }
    // Nothing clear on the place at all: the middle, which quests already stand on.
    while (static_cast<int>(spots.size()) < count) spots.push_back(center);
    return spots;
}
} // namespace content
