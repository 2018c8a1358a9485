/*
 * Examines the plan that GenerateCity computes from settings and a seed, without creating scene
 * objects. The tests read the returned layout directly, mostly by walking its pieces and picking
 * them by kind, to check repeatability, building placement and the presence of what the game
 * needs.
 */
#include "content/city/CityLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace content;

namespace
{
// Compares centres and sizes exactly and in order. No tolerance is needed, since one seed must
// repeat the same arithmetic.
bool SamePieces(const CityLayout& a, const CityLayout& b)
{
    if (a.pieces.size() != b.pieces.size()) return false;
    for (size_t i = 0; i < a.pieces.size(); ++i)
        if (a.pieces[i].center != b.pieces[i].center || a.pieces[i].size != b.pieces[i].size) return false;
    return true;
}

// Overlap of two axis-aligned footprints (ignores yaw; buildings are axis aligned).
bool FootprintsOverlap(const CityPiece& a, const CityPiece& b)
{
    // Doubling the gap between centres avoids halving both sizes. Widths 10 and 6 with centres 8
    // apart give 16 < 16, which is false, so buildings that merely touch do not overlap.
    return std::abs(a.center.x - b.center.x) * 2 < a.size.x + b.size.x &&
           std::abs(a.center.z - b.center.z) * 2 < a.size.z + b.size.z;
}
} // namespace

TEST(CityLayout, TheSameSeedGivesTheSameCityAndAnotherSeedAnotherOne)
{
    const CitySettings s;
    EXPECT_TRUE(SamePieces(GenerateCity(s, 7), GenerateCity(s, 7)));
    EXPECT_FALSE(SamePieces(GenerateCity(s, 7), GenerateCity(s, 8)));
}

TEST(CityLayout, BuildingsStayOnTheirBlocksAndNeverOverlap)
{
    const CitySettings s;
    const CityLayout city = GenerateCity(s, 3);
    std::vector<const CityPiece*> buildings;
    for (const auto& p : city.pieces)
        if (p.kind == CityPieceKind::Building) buildings.push_back(&p);
    // Without enough buildings the loops below would pass while checking little or nothing.
    ASSERT_GT(buildings.size(), 20u);
    for (size_t i = 0; i < buildings.size(); ++i)
    {
        const CityPiece& b = *buildings[i];
        EXPECT_LE(std::abs(b.center.x) + b.size.x * 0.5f, city.halfExtent);
        EXPECT_LE(std::abs(b.center.z) + b.size.z * 0.5f, city.halfExtent);
        EXPECT_GE(b.center.y - b.size.y * 0.5f, 0.0f) << "buildings stand on the sidewalk, not below the street";
        // Starting at i + 1 tests each pair once and never a building against itself.
        for (size_t j = i + 1; j < buildings.size(); ++j) EXPECT_FALSE(FootprintsOverlap(b, *buildings[j]));
    }
}

TEST(CityLayout, OffersWhatQuestsAndEnemiesNeed)
{
    const CityLayout city = GenerateCity(CitySettings{}, 11);
    EXPECT_GE(city.sites.size(), 5u) << "one open place per quest at least";
    EXPECT_GE(city.spawnPoints.size(), 8u);
    EXPECT_FALSE(city.rooftops.empty());
    bool hasRamp = false, hasWater = false;
    for (const auto& p : city.pieces)
    {
        hasRamp |= p.kind == CityPieceKind::Ramp;
        hasWater |= p.kind == CityPieceKind::Water;
    }
    EXPECT_TRUE(hasRamp);
    EXPECT_TRUE(hasWater);
    for (const auto& loop : city.waypointLoops) EXPECT_EQ(loop.size(), 4u);
}
