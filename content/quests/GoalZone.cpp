/*
 * Builds a goal's trigger volume together with the light that marks it, all under one zone object.
 * The builder creates the ring, column and bands, then hands the column and band materials and the
 * band transforms to a glow component on the zone. From then on that component rewrites their
 * opacity, height and width each frame from the game clock, keeping no running state of its own.
 */
#include "content/quests/GoalZone.h"

#include "quests/GizmoVisualizer.h"
#include "quests/TriggerZone.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"

#include <cmath>
#include <memory>
#include <vector>

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
/// The trigger box standing on the spot. [Units: m]
constexpr Vector3 kZoneSize{7, 4, 7};
// The ring on the zone, and a column of light rising well over the rooftops so it can be seen from
// a few blocks away, with bands climbing it. [Units: m, s]
constexpr float kBeaconRadius = 3.2f;
constexpr float kBeaconHeight = 3.0f;
constexpr float kColumnRadius = 1.5f;
constexpr float kColumnHeight = 160.0f;
constexpr int kBands = 3;
// Metres a band rises in one cycle of kBandSeconds, so 24 m in 2.4 s is 10 m/s; the bands cover
// only the foot of the 160 m column.
constexpr float kBandClimb = 24.0f;
constexpr float kBandSeconds = 2.4f;
constexpr float kPulseSeconds = 1.2f;

// Pulses the beacon's light and sends bands of it up the column.
class BeaconGlow : public Component
{
public:
    std::shared_ptr<Material> column;
    // The column's full opacity, kept apart because Update overwrites the material's alpha;
    // scaling that value in place would fade it further every frame.
    float columnAlpha = 0;
    std::vector<Ref<Transform>> bands;
    std::shared_ptr<Material> band;

    void Update() override
    {
        const float t = static_cast<float>(Time::GameTime());
        const float pulse = 0.5f + 0.5f * std::sin(t * 6.2831853f / kPulseSeconds);
        // Swings between 70% and 100% of full opacity: a look alpha of 0.6 moves between 0.42 and
        // 0.6.
        if (column) column->color.a = columnAlpha * (0.7f + 0.3f * pulse);
        for (size_t i = 0; i < bands.size(); ++i)
        {
            Transform* b = bands[i].Get();
            if (!b) continue;
            // Even offsets keep the bands apart: with three at t = 0 the phases are 0, 1/3 and
            // 2/3, so heights 0, 8 and 16 m. At 1 the phase wraps and the band restarts at the
            // foot, at its original width.
            const float phase = std::fmod(t / kBandSeconds + static_cast<float>(i) / bands.size(), 1.0f);
            b->SetLocalPosition({0, phase * kBandClimb, 0});
            b->SetLocalScale(Vector3(1.0f + phase, 1, 1.0f + phase));
        }
        // One write fades all the bands, since they share this material.
        if (band) band->color.a = 0.6f * (0.6f + 0.4f * pulse);
    }
};
} // namespace

game::TriggerZone& BuildGoalZone(Transform& parent, const std::string& name, const GoalZoneLook& look)
{
    GameObject& zoneObject = GameObject::Create(name, parent);
    zoneObject.transform().SetLocalPosition({0, 0, 0});
    BoxCollider& box = zoneObject.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(kZoneSize);
    // Raised by half its height, so the 4 m box stands on the origin instead of being half sunk
    // below it.
    box.SetCenter({0, kZoneSize.y * 0.5f, 0});
    game::TriggerZone& zone = zoneObject.AddComponent<game::TriggerZone>();
    zone.hasCollider = true;
    zone.Triggercollider = box;

    GameObject& beacon = GameObject::Create("Beacon", zoneObject.transform());
    beacon.transform().SetLocalPosition({0, kBeaconHeight * 0.5f, 0});
    auto material = Material::Create(look.ring, false);
    material->transparent = true;
    material->doubleSided = true;
    beacon.AddComponent<MeshRenderer>(Mesh::Cylinder(kBeaconRadius, kBeaconHeight, 24), material);
    GameObject& column = GameObject::Create("BeaconColumn", zoneObject.transform());
    column.transform().SetLocalPosition({0, kColumnHeight * 0.5f, 0});
    auto columnMaterial = Material::Create(look.column, false);
    columnMaterial->transparent = true;
    columnMaterial->emission = look.column;
    auto& columnRenderer =
        column.AddComponent<MeshRenderer>(Mesh::Cylinder(kColumnRadius, kColumnHeight, 16), columnMaterial);
    columnRenderer.castShadows = false;
    BeaconGlow& glow = zoneObject.AddComponent<BeaconGlow>();
    glow.column = columnMaterial;
    glow.columnAlpha = look.column.a;
    glow.band = Material::Create(look.column, false);
    glow.band->transparent = true;
    glow.band->doubleSided = true;
    // Radius 3.3 m, just outside the ring's 3.2 m; Update widens it to nearly double by the top of
    // the climb.
    const auto bandMesh = Mesh::Cylinder(kColumnRadius * 2.2f, 0.5f, 16);
    for (int i = 0; i < kBands; ++i)
    {
        GameObject& band = GameObject::Create("BeaconBand", zoneObject.transform());
        band.AddComponent<MeshRenderer>(bandMesh, glow.band).castShadows = false;
        glow.bands.emplace_back(band.transform());
    }
    zone.visualizer = zoneObject.AddComponent<game::GizmoVisualizer>();
    zone.hasGizmoVisualizer = true;
    return zone;
}
} // namespace content
