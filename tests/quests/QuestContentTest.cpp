// The quests staged in each environment: five quests, switched off until picked, each a chain of
// zone, talk, rescue and fire tasks, every goal, every injured civilian and every fire reachable on
// foot from the stop before.
#include "support/World.h"

#include "content/city/CityBuilder.h"
#include "content/city/EnvironmentScenes.h"
#include "content/quests/Hud.h"
#include "content/quests/Quests.h"
#include "quests/FireBlast.h"
#include "quests/FireBlastTask.h"
#include "quests/Quest.h"
#include "quests/QuestManager.h"
#include "quests/QuestTask.h"
#include "quests/QuestUI.h"
#include "ai/AIControllerList.h"
#include "ai/WaypointPatrolTimer.h"
#include "core/TransformRuntimeSet.h"
#include "quests/BeatThugs.h"
#include "quests/Civilian.h"
#include "quests/SaveCivilianTask.h"
#include "quests/TriggerZone.h"

#include "platform/hud/HUDNavigationElement.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using namespace platform;

// Drops the height so that lengths are measured over the ground only. The rim of the glow, the
// gaps between stops and the end of a path all go through this, so a marker set a little above or
// below the ground doesn't change the result.
Vector3 Flat(Vector3 v)
{
    v.y = 0;
    return v;
}

// The firelight pools on the ground without washing it out: blended, adding no light of its own,
// fading to clear at its rim, facing up as the engine's planes do, and above any ground it lies on.
void ExpectSoftGlow(const game::FireBlast& fire, const content::CityLayout& layout, const std::string& what)
{
    // A failed ASSERT in this helper returns from the helper alone. The calling test carries on
    // with the next fire, so one broken glow doesn't hide the others.
    Transform* glow = fire.transform().Find("Glow");
    ASSERT_NE(glow, nullptr) << what;
    const auto* renderer = glow->gameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh && renderer->material) << what;
    const Material& m = *renderer->material;
    // The rim check further down reads vertex alpha, which only shows on screen if the material
    // uses vertex colours.
    EXPECT_TRUE(m.transparent && !m.lit && m.vertexColors) << what;
    EXPECT_EQ(m.emission, Color::Black()) << what;
    EXPECT_LE(m.color.a, 0.5f) << what;
    const Mesh& mesh = *renderer->mesh;
    // The rim loop indexes the colours by vertex number, so the two arrays must be equally long
    // before it runs.
    ASSERT_EQ(mesh.colors().size(), mesh.vertices().size()) << what;
    float rim = 0;
    // The rim is the largest horizontal distance of a vertex from the mesh's own origin, in mesh
    // space, so the scale of the object plays no part.
    for (const Vector3& v : mesh.vertices()) rim = std::max(rim, glm::length(Flat(v)));
    for (size_t i = 0; i < mesh.vertices().size(); ++i)
    {
        // The small margin takes in rim vertices that differ only by rounding. With a rim of 1,
        // vertices farther out than 0.999 must have zero alpha.
        if (glm::length(Flat(mesh.vertices()[i])) > rim - 1e-3f)
        {
            EXPECT_EQ(mesh.colors()[i].a, 0) << what;
        }
    }
    // The y part of the cross product of two triangle edges: its sign tells which way the triangle
    // faces. Corners (0,0,0), (0,0,1), (1,0,0) give +1, and swapping the last two gives -1.
    const auto upness = [](const Mesh& m, size_t t) {
        const auto& v = m.vertices();
        const auto& i = m.indices();
        return glm::cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]).y;
    };
    // The first triangle of the engine's plane sets the sign that counts as up. The product below
    // is positive only when both signs agree, so the check doesn't depend on the winding
    // convention, and a triangle with no area fails it too.
    const float plane = upness(*Mesh::Plane(), 0);
    for (size_t t = 0; t < mesh.indices().size(); t += 3)
        EXPECT_GT(upness(mesh, t) * plane, 0) << what << " triangle " << t / 3 << " faces down";
    const Vector3 at = glow->Position();
    for (const content::CityPiece& p : layout.pieces)
    {
        // Sizes are full extents, so a piece reaches half its size to each side: centre 10 and
        // size 20 cover 0 to 20. Only the centre of the glow is tested against this footprint.
        if (p.kind == content::CityPieceKind::Ground && std::abs(at.x - p.center.x) < p.size.x * 0.5f &&
            std::abs(at.z - p.center.z) < p.size.z * 0.5f)
        {
            // The top of a piece is its centre plus half its height, so centre -0.5 and height 1
            // put it at 0. The glow must be strictly higher than each ground piece it is over, as
            // level surfaces would fight for the same depth.
            EXPECT_GT(at.y, p.center.y + p.size.y * 0.5f) << what << " lies under the ground";
        }
    }
}
} // namespace

// Builds each environment in a world of its own and walks its quests in task order. The end of one
// leg is the start of the next, so the checks follow the route a player would take rather than
// testing each place alone.
TEST(QuestContent, EveryEnvironmentHasFiveReachableQuestsOfZoneRescueAndFightTasks)
{
    for (size_t env = 0; env < content::Environments().size(); ++env)
    {
        test::World w;
        Ref<game::QuestManager> manager;
        Ref<game::QuestUI> line;
        w.LoadScene("Env",
                    [&]
                    {
                        // The city is built first because the quests are staged on what BuildCity
                        // returns. The same index picks both the layout and the quests.
                        content::BuildQuests(content::BuildCity(content::EnvironmentLayout(env)), env);
                        manager = FindObjectOfType<game::QuestManager>();
                        Canvas& canvas = DefaultControls::CreateCanvas("Canvas");
                        // This task line is only a ruler: each description is put into it below
                        // and its preferred width is compared with the width of the line.
                        line = Instantiate(*content::QuestLineTemplate(), &canvas.transform());
                    });
        w.RunFrames(1);
        // Each description fits its task-list line.
        const float lineWidth = line->questText->rectTransform().rect().width;
        ASSERT_TRUE(manager) << env;
        ASSERT_EQ(manager->quests.size(), 5u);
        EXPECT_EQ(manager->ENV.Get(), &GameObject::Find("City")->transform().gameObject());

        int rescues = 0;
        int fights = 0;
        int fireTasks = 0;
        for (const Ref<game::Quest>& quest : manager->quests)
        {
            const std::string name = quest->gameObject().Name();
            EXPECT_FALSE(quest->gameObject().ActiveSelf()) << name;
            // Switched on for its checks and off again at the end of the loop body, so the quests
            // are examined one at a time.
            quest->gameObject().SetActive(true);
            // The sphere tested here spans 0.6 to 1.4 above the start, which keeps it clear of
            // flat ground underfoot. Triggers are ignored because a zone doesn't block the hero.
            const Vector3 start = quest->playerInitPosition->Position();
            // The hero is placed on open ground.
            EXPECT_TRUE(Physics::OverlapSphere(start + Vector3(0, 1, 0), 0.4f, AllLayers,
                                               QueryTriggerInteraction::Ignore)
                            .empty())
                << name;

            const auto tasks = quest->GetComponentsInChildren<game::QuestTask>();
            EXPECT_GE(tasks.size(), 2u) << name;
            Vector3 from = start;
            // Each stop of the way is reachable on foot from the one before.
            auto reach = [&](const Vector3& goal, const std::string& what)
            {
                NavMeshPath path;
                // An ASSERT inside this lambda leaves only the lambda. The start point then stays
                // at the last stop, and the next leg is measured from there.
                ASSERT_TRUE(NavMesh::CalculatePath(from, goal, NavMesh::AllAreas, path)) << name << " " << what;
                // Finding a path isn't enough, since a partial one stops short of the goal; the
                // status has to be Complete as well.
                EXPECT_EQ(path.status, NavMeshPathStatus::Complete) << name << " " << what;
                EXPECT_LT(glm::length(Flat(path.corners.back() - goal)), 2.0f) << name << " " << what;
                from = goal;
            };
            auto expectZone = [&](const game::TriggerZone& zone, const std::string& what)
            {
                ASSERT_TRUE(zone.Triggercollider) << what;
                EXPECT_TRUE(zone.Triggercollider->IsTrigger()) << what;
                // The whole list is compared, so an extra tag fails just as a missing one does.
                EXPECT_EQ(zone.TriggerTags, std::vector<std::string>{"Player"}) << what;
            };
            for (game::QuestTask* task : tasks)
            {
                EXPECT_FALSE(task->taskDescription.empty());
                // Written for players: a place of the city, none of the layout's site numbers.
                EXPECT_EQ(task->taskDescription.find_first_of("0123456789()"), std::string::npos)
                    << task->taskDescription;
                // Each cast gives null for another kind of task. The branches below rely on that:
                // fights first, then fires, then whatever isn't a rescue, and rescues last.
                auto* rescue = dynamic_cast<game::SaveCivilianTask*>(task);
                auto* fires = dynamic_cast<game::FireBlastTask*>(task);
                // Rescue and fire lines carry their counter too.
                line->questText->text = task->taskDescription + (rescue || fires ? " 3/3" : "");
                EXPECT_LE(line->questText->preferredWidth(), lineWidth) << task->taskDescription;
                if (auto* fight = dynamic_cast<game::BeatThugs*>(task))
                {
                    ++fights;
                    EXPECT_NE(task->GetComponentInChildren<HUDNavigationElement>(), nullptr) << task->Name();
                    ASSERT_TRUE(fight->thugsList && fight->spawnPoints && fight->waypoints) << task->Name();
                    EXPECT_EQ(fight->thugsList->Count(), 3) << task->Name();
                    // The gang size is the number of spawn points, and both 3 and 6 are allowed.
                    const size_t gang = fight->spawnPoints->Items.size();
                    EXPECT_TRUE(gang >= 3 && gang <= 6) << task->Name() << " spawns " << gang;
                    // Every thug starts on open ground a walk away, and his patrol loop can be walked.
                    for (const Ref<Transform>& point : fight->spawnPoints->Items)
                    {
                        EXPECT_TRUE(Physics::OverlapSphere(point->Position() + Vector3(0, 1, 0), 0.4f, AllLayers,
                                                           QueryTriggerInteraction::Ignore)
                                        .empty())
                            << task->Name();
                        // Spawn points are chained: the second is reached from the first, not from
                        // where the task began. The first waypoint then follows on from the last
                        // spawn point.
                        reach(point->Position(), task->Name() + " spawn");
                    }
                    EXPECT_GE(fight->waypoints->Items.size(), 3u) << task->Name();
                    for (const Ref<Transform>& point : fight->waypoints->Items)
                    {
                        EXPECT_NE(point->GetComponent<game::WaypointPatrolTimer>(), nullptr) << task->Name();
                        reach(point->Position(), task->Name() + " waypoint");
                    }
                    continue;
                }
                if (fires)
                {
                    ++fireTasks;
                    EXPECT_GE(fires->fire.size(), 2u) << task->Name();
                    for (const Ref<game::FireBlast>& fire : fires->fire)
                    {
                        ASSERT_TRUE(fire) << task->Name();
                        const std::string what = task->Name() + " " + fire->Name();
                        // It burns on open ground; the hero fights it from a spot he can walk to,
                        // with a marker and a shot of its own.
                        const Vector3 at = fire->transform().Position();
                        // Looping over the hits, instead of asking for an empty result, lets the
                        // failure name the object in the way. The sphere's lowest point is 0.2
                        // above the fire's position, so level ground there isn't counted.
                        for (Collider* c : Physics::OverlapSphere(at + Vector3(0, 1, 0), 0.8f, AllLayers,
                                                                  QueryTriggerInteraction::Ignore))
                            ADD_FAILURE() << what << " burns in " << c->gameObject().Name();
                        EXPECT_TRUE(fire->hud && fire->extinguishFocus && fire->playerPosition) << what;
                        // The route leads to the hero's spot, not into the flames, and the next
                        // fire is reached from that spot.
                        reach(fire->playerPosition->Position(), what);
                        ExpectSoftGlow(*fire, content::EnvironmentLayout(env), what);
                    }
                    continue;
                }
                if (!rescue)
                {
                    EXPECT_NE(task->GetComponentInChildren<HUDNavigationElement>(), nullptr) << task->Name();
                    auto zones = task->GetComponentsInChildren<game::TriggerZone>(true);
                    ASSERT_EQ(zones.size(), 1u) << task->Name();
                    expectZone(*zones[0], task->Name());
                    const Vector3 goal = zones[0]->transform().Position();
                    // This must come before the reach call, which moves the start point onto the
                    // goal and would make the distance 0.
                    EXPECT_GT(glm::length(Flat(goal - from)), 10.0f) << task->Name();
                    reach(goal, task->Name());
                    continue;
                }
                ++rescues;
                EXPECT_GE(rescue->civilians.size(), 2u) << task->Name();
                for (const game::CiviliansToSaveData& record : rescue->civilians)
                {
                    ASSERT_TRUE(record.civilian && record.saveZone) << task->Name();
                    const std::string who = task->Name() + " " + record.civilian->Name();
                    // He lies on open ground, with his marker, and his zone is a walk away.
                    const Vector3 body = record.civilian->transform().Position();
                    // Centred lower than the check for standing figures, this sphere covers 0.1 to
                    // 1.1 above the body.
                    for (Collider* c : Physics::OverlapSphere(body + Vector3(0, 0.6f, 0), 0.5f, AllLayers,
                                                              QueryTriggerInteraction::Ignore))
                        ADD_FAILURE() << who << " lies in " << c->gameObject().Name();
                    EXPECT_TRUE(record.civilian->hud) << who;
                    expectZone(*record.saveZone, who);
                    const Vector3 zone = record.saveZone->transform().Position();
                    EXPECT_GT(glm::length(Flat(zone - body)), 10.0f) << who;
                    // Body first, then zone, as in a real rescue. With two civilians the route is
                    // first body, first zone, second body, second zone.
                    reach(body, who);
                    reach(zone, who + " zone");
                }
            }
            quest->gameObject().SetActive(false);
        }
        // These count tasks over all the quests of one environment, not quests, and start from
        // zero for the next environment.
        EXPECT_GE(rescues, 2) << env;
        EXPECT_GE(fights, 2) << env;
        EXPECT_GE(fireTasks, 2) << env;
    }
}
