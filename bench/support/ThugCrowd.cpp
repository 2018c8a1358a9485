/*
 * Builds a thug crowd around the hero and reports how much of it has got going. Spawn points are
 * random angles and radii snapped to the nav mesh, drawn from the caller's generator, so seed and
 * draw order decide where thugs appear. The caller records the start positions itself, in crowd
 * order, because the later count pairs both vectors by index.
 */
#include "bench/support/ThugCrowd.h"

#include "ai/AIController.h"
#include "combat/CharacterHealth.h"
#include "content/thugs/ThugStates.h"
#include "content/thugs/ThugTemplates.h"
#include "player/CharacterController.h"

#include "platform/navigation/NavMesh.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

#include <cmath>
#include <limits>

namespace bench
{
using namespace platform;

namespace
{
// Where the crowd starts: streets this far from the hero, inside the thugs' chase radius. [Units: m]
constexpr float kSpawnMin = 5, kSpawnMax = 14;
// A thug counts as fighting once he has moved this far or is in the fight around the hero (his
// circling ring and its slack). [Units: m]
constexpr float kMoved = 3, kBeside = 8;

Vector3 StreetPoint(std::mt19937& rng, const Vector3& around)
{
    std::uniform_real_distribution<float> angle(0, 6.2831853f), radius(kSpawnMin, kSpawnMax);
    for (int tries = 0; tries < 200; ++tries)
    {
        const float a = angle(rng), r = radius(rng);
        NavMeshHit hit;
        // Height may differ by less than 1 m, which rejects snaps to another level: with the hero
        // at y = 0, a hit at y = 1.2 is refused and a new pair is drawn.
        if (NavMesh::SamplePosition(around + Vector3(std::cos(a) * r, 0, std::sin(a) * r), hit, 3, NavMesh::AllAreas) &&
            std::abs(hit.position.y - around.y) < 1)
            return hit.position;
    }
    // After 200 failed tries the thug still gets a place, 5 m along +X from the hero and not
    // snapped to the mesh.
    return around + Vector3(kSpawnMin, 0, 0);
}
} // namespace

std::vector<Ref<game::AIController>> SpawnThugCrowd(int count, const Transform& hero, std::mt19937& rng)
{
    const auto& templates = content::thugs::ThugTemplates();
    std::vector<Ref<game::AIController>> crowd;
    for (int i = 0; i < count; ++i)
    {
        const Vector3 at = StreetPoint(rng, hero.Position());
        Vector3 toHero = hero.Position() - at;
        toHero.y = 0;
        // With y zeroed the thug stands upright. Normalising a near-zero vector would give a
        // meaningless direction, hence the identity fallback.
        const Quaternion facing = glm::length(toHero) > 1e-3f ? math::LookRotation(glm::normalize(toHero)) : math::Identity();
        game::AIController& thug = Instantiate(*templates[static_cast<size_t>(i) % templates.size()], at, facing);
        thug.CurrentState = content::thugs::ThugStateGraph().chase;
        crowd.emplace_back(thug);
    }
    return crowd;
}

int ThugsOnTheMove(const std::vector<Ref<game::AIController>>& crowd, const std::vector<Vector3>& start,
                   const Transform& hero)
{
    int moving = 0;
    for (size_t i = 0; i < crowd.size() && i < start.size(); ++i)
    {
        // A thug gone since the spawn is skipped but keeps its slot, so the indices still match.
        if (!crowd[i]) continue;
        const Vector3 p = crowd[i]->transform().Position();
        if (math::Distance(p, start[i]) > kMoved || math::Distance(p, hero.Position()) < kBeside) ++moving;
    }
    return moving;
}

void MakeUndying(game::CharacterController& hero)
{
    // Death needs CurrentHealth <= MinHealth, which no finite health meets here; hits still land
    // and lower it.
    if (auto* health = hero.GetComponent<game::CharacterHealth>()) health->MinHealth = -std::numeric_limits<float>::infinity();
}
} // namespace bench
