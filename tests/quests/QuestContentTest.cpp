// The quests staged in each environment: five quests, switched off until picked, each a chain of
// at least two zone tasks with markers, every goal reachable on foot from where the quest starts.
#include "support/World.h"

#include "content/city/CityBuilder.h"
#include "content/city/EnvironmentScenes.h"
#include "content/quests/Hud.h"
#include "content/quests/Quests.h"
#include "quests/Quest.h"
#include "quests/QuestManager.h"
#include "quests/QuestTask.h"
#include "quests/QuestUI.h"
#include "quests/TriggerZone.h"

#include "platform/hud/HUDNavigationElement.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace
{
using namespace platform;

Vector3 Flat(Vector3 v)
{
    v.y = 0;
    return v;
}
} // namespace

TEST(QuestContent, EveryEnvironmentHasFiveReachableQuestsOfZoneTasks)
{
    for (size_t env = 0; env < content::Environments().size(); ++env)
    {
        test::World w;
        Ref<game::QuestManager> manager;
        Ref<game::QuestUI> line;
        w.LoadScene("Env",
                    [&]
                    {
                        content::BuildQuests(content::BuildCity(content::EnvironmentLayout(env)), env);
                        manager = FindObjectOfType<game::QuestManager>();
                        Canvas& canvas = DefaultControls::CreateCanvas("Canvas");
                        line = Instantiate(*content::QuestLineTemplate(), &canvas.transform());
                    });
        w.RunFrames(1);
        // Each description fits its task-list line.
        const float lineWidth = line->questText->rectTransform().rect().width;
        ASSERT_TRUE(manager) << env;
        ASSERT_EQ(manager->quests.size(), 5u);
        EXPECT_EQ(manager->ENV.Get(), &GameObject::Find("City")->transform().gameObject());

        for (const Ref<game::Quest>& quest : manager->quests)
        {
            const std::string name = quest->gameObject().Name();
            EXPECT_FALSE(quest->gameObject().ActiveSelf()) << name;
            quest->gameObject().SetActive(true);
            const Vector3 start = quest->playerInitPosition->Position();
            // The hero is placed on open ground.
            EXPECT_TRUE(Physics::OverlapSphere(start + Vector3(0, 1, 0), 0.4f, AllLayers,
                                               QueryTriggerInteraction::Ignore)
                            .empty())
                << name;

            const auto tasks = quest->GetComponentsInChildren<game::QuestTask>();
            EXPECT_GE(tasks.size(), 2u) << name;
            Vector3 from = start;
            for (game::QuestTask* task : tasks)
            {
                EXPECT_FALSE(task->taskDescription.empty());
                // Written for players: a place of the city, none of the layout's site numbers.
                EXPECT_EQ(task->taskDescription.find_first_of("0123456789()"), std::string::npos)
                    << task->taskDescription;
                line->questText->text = task->taskDescription;
                EXPECT_LE(line->questText->preferredWidth(), lineWidth) << task->taskDescription;
                EXPECT_NE(task->GetComponentInChildren<HUDNavigationElement>(), nullptr) << task->Name();
                auto zones = task->GetComponentsInChildren<game::TriggerZone>(true);
                ASSERT_EQ(zones.size(), 1u) << task->Name();
                ASSERT_TRUE(zones[0]->Triggercollider);
                EXPECT_TRUE(zones[0]->Triggercollider->IsTrigger());
                EXPECT_EQ(zones[0]->TriggerTags, std::vector<std::string>{"Player"});

                const Vector3 goal = zones[0]->transform().Position();
                EXPECT_GT(glm::length(Flat(goal - from)), 10.0f) << task->Name();
                NavMeshPath path;
                ASSERT_TRUE(NavMesh::CalculatePath(from, goal, NavMesh::AllAreas, path))
                    << name << " " << task->Name();
                EXPECT_EQ(path.status, NavMeshPathStatus::Complete) << name << " " << task->Name();
                EXPECT_LT(glm::length(Flat(path.corners.back() - goal)), 2.0f) << name << " " << task->Name();
                from = goal;
            }
            quest->gameObject().SetActive(false);
        }
    }
}
