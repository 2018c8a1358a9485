#pragma once
// The city as data: streets, blocks, buildings with flat rooftops, a waterfront, ramps, stairs,
// lamps, props, spawn points and waypoints, generated from a seed. CityBuilder turns it into
// scene objects.
#include "platform/runtime/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
enum class CityPieceKind
{
    Ground,
    Road,
    Sidewalk,
    Building,
    Roof,
    Ramp,
    Stair,
    Water,
    Quay,
    Lamp,
    Prop,
    Tree,
    /// Paint on the street: lane dashes and crossings.
    Marking,
    /// Small things on the roofs: plant boxes, tanks, stair huts.
    RoofDetail,
    /// An invisible wall that keeps everyone inside the city.
    Border,
    /// The low wall or buoy line that shows where the border stands.
    Edge,
};

/// One box of the city. Ramps are boxes pitched by `pitch` degrees about their local X axis.
struct CityPiece
{
    CityPieceKind kind;
    platform::Vector3 center;
    platform::Vector3 size;
    float yaw = 0;   // degrees about Y
    float pitch = 0; // degrees about X (ramps)
    platform::Color color;
    bool solid = true; // gets a collider
};

/// A named open place where a quest can stage its tasks.
struct CitySite
{
    std::string name;
    platform::Vector3 position;
    float radius;
};

struct CitySettings
{
    /// Blocks per side of the grid. [Limit: 2-12]
    int blocksPerSide = 6;
    /// Edge length of a block including its sidewalk. [Units: m]
    float blockSize = 44.0f;
    /// Width of the roads between blocks. [Units: m]
    float roadWidth = 12.0f;
    float minBuildingHeight = 8.0f;
    float maxBuildingHeight = 64.0f;
    /// Width of the water strip along the south edge. [Units: m]
    float waterWidth = 60.0f;
    /// How far out from the quay the hero may go on the water before the border. [Units: m]
    float seaReach = 14.0f;
};

struct CityLayout
{
    std::vector<CityPiece> pieces;
    std::vector<platform::Vector3> spawnPoints;
    /// Patrol loops: each loop is a closed ring of points on the sidewalks.
    std::vector<std::vector<platform::Vector3>> waypointLoops;
    /// Top centres of the buildings' flat roofs.
    std::vector<platform::Vector3> rooftops;
    std::vector<CitySite> sites;
    platform::Vector3 playerStart{0};
    /// Half extent of the playable square, centred on the origin. [Units: m]
    float halfExtent = 0;
    float waterLevel = 0;
};

/// Same seed, same city.
CityLayout GenerateCity(const CitySettings& settings, uint64_t seed);
} // namespace content
