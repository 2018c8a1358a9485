#include "content/city/CityBuilder.h"

#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/GameObject.h"

#include <map>
#include <memory>
#include <tuple>

namespace content
{
using namespace platform;

namespace
{
// One material per colour and kind, so identical boxes draw instanced.
class MaterialCache
{
public:
    std::shared_ptr<Material> Get(const Color& c, bool emissive)
    {
        const auto key = std::make_tuple(c.r, c.g, c.b, c.a, emissive);
        auto& slot = m_materials[key];
        if (!slot)
        {
            slot = Material::Create(c, !emissive);
            slot->transparent = c.a < 1.0f;
            if (emissive) slot->emission = c;
        }
        return slot;
    }

private:
    std::map<std::tuple<float, float, float, float, bool>, std::shared_ptr<Material>> m_materials;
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
    case CityPieceKind::Border: return "Border";
    case CityPieceKind::Edge: return "Edge";
    }
    return "Piece";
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
        if (p.kind == CityPieceKind::Border) continue;
        const bool emissive = p.kind == CityPieceKind::Lamp && !p.solid;
        const bool round = p.kind == CityPieceKind::Tree && !p.solid;
        auto& r = g.AddComponent<MeshRenderer>(round ? canopy : box, materials.Get(p.color, emissive));
        // Flat ground pieces and water need not cast shadows onto themselves.
        r.castShadows = p.kind != CityPieceKind::Road && p.kind != CityPieceKind::Water &&
                        p.kind != CityPieceKind::Sidewalk && p.kind != CityPieceKind::Ground;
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
    for (const CitySite& s : layout.sites) built.sites.push_back(&Marker(s.name, s.position, markers.transform()));
    built.playerStart = &Marker("PlayerStart", layout.playerStart, markers.transform());

    // Late-afternoon sun, a soft sky fill and haze that hides the far edge.
    auto& sun = GameObject::Create("Sun", root.transform());
    sun.transform().SetRotation(math::Euler(50, -35, 0));
    auto& light = sun.AddComponent<Light>();
    light.intensity = 1.1f;
    RenderSettings::SetAmbientLight({0.42f, 0.45f, 0.52f});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor({0.62f, 0.7f, 0.8f});
    RenderSettings::SetFogStartDistance(80.0f);
    RenderSettings::SetFogEndDistance(layout.halfExtent * 1.6f);
    return built;
}
} // namespace content
