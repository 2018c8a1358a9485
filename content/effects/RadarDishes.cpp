/*
 * Assembles radar dishes from scaled unit meshes and picks the roofs that carry them.
 * AddRadarDishes keeps the roofs near the start, ranks them by the height of their top and calls
 * AddRadarDish for the first few. A dish is a fixed mast plus a head object holding the
 * RadarRotator, so the parts hung from the head follow its turning.
 */
#include "content/effects/RadarDishes.h"

#include "effects/RadarRotator.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
// Roofs this close to the hero's start get the dishes, so they are in view from the first street. [Units: m]
constexpr float kNearStart = 150;
// A slow sweep: degrees per physics step. [Units: degrees]
constexpr float kSweep = 1.5f;
constexpr float kMastHeight = 2.2f;
const Color kMetal{0.78f, 0.8f, 0.82f};
const Color kDark{0.25f, 0.27f, 0.3f};

GameObject& Part(const char* name, Transform& parent, const std::shared_ptr<Mesh>& mesh, const Color& c,
                 const Vector3& at, const Vector3& scale, const Vector3& euler = Vector3(0))
{
    GameObject& g = GameObject::Create(name, parent);
    g.transform().SetLocalPosition(at);
    g.transform().SetLocalScale(scale);
    g.transform().SetLocalRotation(math::Euler(euler));
    // One material per colour, kept for the life of the program and reused by every dish. Alpha is
    // not in the key, so colours differing only in alpha would share a material.
    static std::map<std::tuple<float, float, float>, std::shared_ptr<Material>> materials;
    auto& m = materials[{c.r, c.g, c.b}];
    if (!m) m = Material::Create(c);
    g.AddComponent<MeshRenderer>(mesh, m);
    return g;
}

} // namespace

void AddRadarDish(Transform& parent, const Vector3& roofTop)
{
    static const auto box = Mesh::Box({1, 1, 1});
    static const auto ball = Mesh::Sphere(0.5f, 14);
    GameObject& radar = GameObject::Create("Radar", parent);
    radar.transform().SetPosition(roofTop);
    // Raised by half its height, 1.1, so that it stands on the roof; the head then starts at its
    // top, 2.2.
    Part("Mast", radar.transform(), box, kDark, {0, kMastHeight * 0.5f, 0}, {0.3f, kMastHeight, 0.3f});

    GameObject& head = GameObject::Create("RadarHead", radar.transform());
    head.transform().SetLocalPosition({0, kMastHeight, 0});
    head.AddComponent<game::RadarRotator>().rotationSpeed = kSweep;
    Part("Turntable", head.transform(), box, kDark, {0, 0.1f, 0}, {0.7f, 0.2f, 0.7f});
    // A shallow bowl tipped back towards the sky, with its feed arm.
    Part("Dish", head.transform(), ball, kMetal, {0, 0.9f, 0.25f}, {2.6f, 2.6f, 0.45f}, {-25, 0, 0});
    // Takes the same -25 degree tilt as the bowl so the arm follows the bowl's axis; change both
    // together.
    Part("Feed", head.transform(), box, kDark, {0, 1.2f, 0.95f}, {0.08f, 0.08f, 1.3f}, {-25, 0, 0});
}

void AddRadarDishes(const CityLayout& layout, Transform& parent, int count)
{
    // Points into the layout's own pieces, so the list is good only while that vector stays
    // unchanged.
    std::vector<const CityPiece*> roofs;
    for (const CityPiece& p : layout.pieces)
        if (p.kind == CityPieceKind::Roof && glm::length(Vector2(p.center.x, p.center.z) -
                                                         Vector2(layout.playerStart.x, layout.playerStart.z)) < kNearStart)
            roofs.push_back(&p);
    // Centre plus half the height: a roof centred at 20 and 2 thick tops out at 21.
    const auto top = [](const CityPiece* p) { return p->center.y + p->size.y * 0.5f; };
    std::sort(roofs.begin(), roofs.end(), [&](const CityPiece* a, const CityPiece* b) { return top(a) > top(b); });
    // With fewer roofs than asked for, each gets one dish; a count of zero or less adds none.
    for (int i = 0; i < count && i < static_cast<int>(roofs.size()); ++i)
        AddRadarDish(parent, {roofs[static_cast<size_t>(i)]->center.x, top(roofs[static_cast<size_t>(i)]), roofs[static_cast<size_t>(i)]->center.z});
}
} // namespace content
