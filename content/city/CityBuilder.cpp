/*
 * Turns the plain numbers of a CityLayout into scene objects under one "City" root. Each piece
 * becomes a unit mesh stretched to its size, with a material shared by colour and kind and a
 * collider where it is solid. Points of the layout become empty marker objects, whose transforms
 * are handed back in the layout's order. Last come the sun, the fog and a sky dome that follows
 * the camera, with fog and dome sharing the horizon colour.
 */
#include "content/city/CityBuilder.h"

#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
/// Floors of 3 m, bays a little wider. [Units: m]
constexpr Vector2 kWindowSize{3.4f, 3.0f};
constexpr Color kSunColor{1.0f, 0.88f, 0.72f};
// Inside every camera's far plane. [Units: m]
constexpr float kSkyRadius = 900.0f;

// One material per colour and kind, so identical boxes draw instanced.
class MaterialCache
{
public:
    // The same shared material goes to each caller with an equal key, so changing it later changes
    // all those pieces. Colours are compared exactly, without tolerance.
    std::shared_ptr<Material> Get(const Color& c, bool emissive, bool windows)
    {
        const auto key = std::make_tuple(c.r, c.g, c.b, c.a, emissive, windows);
        // A new key inserts an empty pointer here, which the check below fills once.
        auto& slot = m_materials[key];
        if (!slot)
        {
            slot = Material::Create(c, !emissive);
            // The water's alpha of 0.85 takes this path, while opaque colours stay out of
            // blending.
            slot->transparent = c.a < 1.0f;
            if (emissive) slot->emission = c;
            if (windows) slot->windowSize = kWindowSize;
        }
        return slot;
    }

private:
    std::map<std::tuple<float, float, float, float, bool, bool>, std::shared_ptr<Material>> m_materials;
};

const char* PieceName(CityPieceKind k)
{
    switch (k)
    {
    case CityPieceKind::Ground: return "Ground";
    case CityPieceKind::Road: return "Street";
    case CityPieceKind::Sidewalk: return "Sidewalk";
    case CityPieceKind::Building: return "Building";
    case CityPieceKind::Roof: return "Roof";
    case CityPieceKind::Ramp: return "Ramp";
    case CityPieceKind::Stair: return "Step";
    case CityPieceKind::Water: return "Water";
    case CityPieceKind::Quay: return "Quay";
    case CityPieceKind::Lamp: return "Lamp";
    case CityPieceKind::Prop: return "Prop";
    case CityPieceKind::Tree: return "Tree";
    case CityPieceKind::Marking: return "Marking";
    case CityPieceKind::RoofDetail: return "RoofDetail";
    case CityPieceKind::Border: return "Border";
    case CityPieceKind::Edge: return "Edge";
    }
    // Reached only by a value outside the cases above. The switch has no default, so the compiler
    // can warn when a new kind lacks a name.
    return "Piece";
}

// The sky: a dome from the horizon's haze up to a deep blue, beyond the fog, kept on the camera.
class SkyDome : public Component
{
public:
    void LateUpdate() override
    {
        // Runs after the ordinary updates, so the dome takes the camera's position after they have
        // moved it. Only the position is copied, so the gradient stays upright when the camera
        // tilts.
        if (const Camera* camera = Camera::Main()) transform().SetPosition(camera->transform().Position());
    }
};

void BuildSky(Transform& parent)
{
    const auto sphere = Mesh::Sphere(kSkyRadius, 24);
    std::vector<Color> colors;
    colors.reserve(sphere->vertices().size());
    for (const Vector3& v : sphere->vertices())
    {
        // Everything below the horizon clamps to 0 and keeps the plain haze colour.
        const float up = std::clamp(v.y / kSkyRadius, 0.0f, 1.0f);
        // An exponent below 1 lifts the blue quickly off the horizon: a tenth of the way up
        // already gives about 0.28 of the blend.
        const float t = std::pow(up, 0.55f);
        colors.push_back({kHorizon.r + (kZenith.r - kHorizon.r) * t, kHorizon.g + (kZenith.g - kHorizon.g) * t,
                          kHorizon.b + (kZenith.b - kHorizon.b) * t, 1});
    }
    auto mesh = Mesh::FromTriangles(sphere->vertices(), sphere->indices(), {}, std::move(colors));
    auto material = Material::Create(Color::White(), false);
    material->vertexColors = true;
    // The camera sits inside the sphere and sees the back of its triangles.
    material->doubleSided = true;
    // Linear fog that ends nearer than the dome would hide the whole gradient under one flat
    // colour.
    material->fog = false;
    auto& sky = GameObject::Create("Sky", parent);
    sky.AddComponent<MeshRenderer>(mesh, material).castShadows = false;
    sky.AddComponent<SkyDome>();
}

Transform& Marker(const std::string& name, const Vector3& p, Transform& parent)
{
    auto& g = GameObject::Create(name, parent);
    g.transform().SetPosition(p);
    return g.transform();
}
} // namespace

BuiltCity BuildCity(const CityLayout& layout)
{
    BuiltCity built;
    auto& root = GameObject::Create("City");
    built.root = &root.transform();
    // The streets, sidewalks, ramps and roofs are baked into the navmesh when the scene loads.
    root.AddComponent<NavMeshSurface>();

    // Both meshes are one unit across, so a piece's size can be used directly as its scale.
    const auto box = Mesh::Box({1, 1, 1});
    const auto canopy = Mesh::Sphere(0.5f, 10);
    MaterialCache materials;
    const int waterLayer = LayerMask::NameToLayer("Water");

    for (const CityPiece& p : layout.pieces)
    {
        auto& g = GameObject::Create(PieceName(p.kind), root.transform());
        Transform& t = g.transform();
        t.SetLocalPosition(p.center);
        t.SetLocalRotation(math::Euler(p.pitch, p.yaw, 0));
        t.SetLocalScale(p.size);
        if (p.kind == CityPieceKind::Water) g.SetLayer(waterLayer);
        if (p.solid) g.AddComponent<BoxCollider>();
        // Borders stop the player but are not drawn, so they leave after the collider and before
        // the renderer.
        if (p.kind == CityPieceKind::Border) continue;
        // A lamp and a tree are two pieces each, of the same kind. The solid one is the pole or
        // trunk; the one that is not solid is the glowing head or the round canopy.
        const bool emissive = p.kind == CityPieceKind::Lamp && !p.solid;
        const bool round = p.kind == CityPieceKind::Tree && !p.solid;
        auto& r = g.AddComponent<MeshRenderer>(
            round ? canopy : box, materials.Get(p.color, emissive, p.kind == CityPieceKind::Building));
        // Flat ground pieces, paint and water need not cast shadows onto themselves.
        r.castShadows = p.kind != CityPieceKind::Road && p.kind != CityPieceKind::Water &&
                        p.kind != CityPieceKind::Sidewalk && p.kind != CityPieceKind::Ground &&
                        p.kind != CityPieceKind::Marking;
    }

    auto& markers = GameObject::Create("Markers", root.transform());
    for (size_t i = 0; i < layout.spawnPoints.size(); ++i)
        built.spawnPoints.push_back(&Marker("SpawnPoint" + std::to_string(i), layout.spawnPoints[i], markers.transform()));
    for (size_t l = 0; l < layout.waypointLoops.size(); ++l)
    {
        auto& loop = GameObject::Create("Waypoints" + std::to_string(l), markers.transform());
        std::vector<Transform*> points;
        for (size_t i = 0; i < layout.waypointLoops[l].size(); ++i)
            points.push_back(&Marker("Waypoint" + std::to_string(i), layout.waypointLoops[l][i], loop.transform()));
        built.waypointLoops.push_back(std::move(points));
    }
    // Only name and position reach the marker. Index i here matches layout.sites[i], where the
    // rest of the site's data can be read.
    for (const CitySite& s : layout.sites) built.sites.push_back(&Marker(s.name, s.position, markers.transform()));
    built.playerStart = &Marker("PlayerStart", layout.playerStart, markers.transform());

    // Late-afternoon sun, warm, with a cooler sky fill, and haze the colour of the horizon so the
    // far edge melts into the sky.
    auto& sun = GameObject::Create("Sun", root.transform());
    sun.transform().SetRotation(math::Euler(42, -35, 0));
    auto& light = sun.AddComponent<Light>();
    light.color = kSunColor;
    light.intensity = 1.15f;
    RenderSettings::SetAmbientLight({0.4f, 0.42f, 0.5f});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor(kHorizon);
    RenderSettings::SetFogStartDistance(80.0f);
    // Scales with the city: a half extent of 200 m ends the fog at 320 m. It lies beyond the 80 m
    // start only for half extents above 50 m.
    RenderSettings::SetFogEndDistance(layout.halfExtent * 1.6f);
    BuildSky(root.transform());
    return built;
}
} // namespace content
