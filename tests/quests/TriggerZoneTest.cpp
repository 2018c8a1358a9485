// Trigger zones: which tags count, the order of the events, re-entry, and removing the volume.
#include "support/World.h"

#include "quests/GizmoVisualizer.h"
#include "quests/TriggerZone.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/GameObject.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace platform;

// Sets up a box trigger at the origin and a walker that starts outside it, then logs the zone's
// four events as strings in the order they arrive. Tests move the walker with MoveTo and compare
// the whole log, so a missing, repeated or swapped event shows up. The listeners hold a pointer to
// this object, so it must stay in place while the scene is alive.
struct ZoneWorld : test::World
{
    Ref<game::TriggerZone> zone;
    Ref<GameObject> mover;
    std::vector<std::string> events;

    /// No `tags`: the zone keeps its default list.
    ZoneWorld(std::optional<std::vector<std::string>> tags, const std::string& moverTag)
    {
        LoadScene("Zone",
                  [&]
                  {
                      GameObject& z = GameObject::Create("Zone");
                      z.AddComponent<BoxCollider>().SetIsTrigger(true);
                      z.transform().SetLocalScale(Vector3(4));
                      game::TriggerZone& tz = z.AddComponent<game::TriggerZone>();
                      // No value leaves the zone's default list alone, while an empty list
                      // replaces it and matches nothing. The two cases behave differently for a
                      // "Player" walker.
                      if (tags) tz.TriggerTags = std::move(*tags);
                      tz.OnTriggerEnterEvent.AddListener([this] { events.push_back("enter"); });
                      // The name is added so the log tells this event from the plain one and shows
                      // which object was passed.
                      tz.OnObjectEnterEvent.AddListener([this](GameObject* g)
                                                        { events.push_back("enter " + g->Name()); });
                      tz.OnTriggerExitEvent.AddListener([this] { events.push_back("exit"); });
                      tz.OnObjectExitEvent.AddListener([this](GameObject* g)
                                                       { events.push_back("exit " + g->Name()); });
                      zone = tz;

                      GameObject& m = GameObject::Create("Walker");
                      m.SetTag(moverTag);
                      // Trigger events need a rigidbody on one of the two objects; kinematic keeps
                      // gravity from moving the walker between steps.
                      m.AddComponent<Rigidbody>().SetIsKinematic(true);
                      m.AddComponent<SphereCollider>();
                      m.transform().SetPosition({10, 0, 0});
                      mover = m;
                  });
        RunFrames(2);
    }

    void MoveTo(Vector3 p)
    {
        // This is a jump, not a walk: nothing between the two positions is touched. The frames
        // after it let physics notice the new overlap before the log is read.
        mover->transform().SetPosition(p);
        RunFrames(3);
    }
};
} // namespace

TEST(TriggerZone, OnlyTaggedCollidersFireTheEventsInOrderOnEveryEntry)
{
    struct Case
    {
        std::optional<std::vector<std::string>> tags;
        std::string moverTag;
        bool fires;
    };
    const Case cases[] = {
        {std::nullopt, "Player", true},
        {std::nullopt, "Enemy", false},
        {std::nullopt, "Untagged", false},
        {std::vector<std::string>{}, "Player", false},
        {std::vector<std::string>{"Civilian", "Player"}, "Player", true},
        {std::vector<std::string>{"Civilian", "Player"}, "Civilian", true},
    };
    for (const Case& c : cases)
    {
        // A fresh world per case starts with an empty log. The tags are copied in, so the
        // constructor's move leaves the table intact.
        ZoneWorld w(c.tags, c.moverTag);
        w.MoveTo({0, 0, 0});
        w.MoveTo({10, 0, 0});
        // The second entry shows that the zone does not go quiet after its first use.
        w.MoveTo({0, 0, 0});
        const std::vector<std::string> expected =
            c.fires ? std::vector<std::string>{"enter",       "enter Walker", "exit",
                                               "exit Walker", "enter",        "enter Walker"}
                    : std::vector<std::string>{};
        EXPECT_EQ(w.events, expected) << c.moverTag;
    }
}

TEST(TriggerZone, RemoveColliderTakesTheVolumeAndVisualizerAwayAtOnce)
{
    ZoneWorld w(std::nullopt, "Player");
    game::TriggerZone& zone = *w.zone;
    zone.visualizer = zone.gameObject().AddComponent<game::GizmoVisualizer>();
    // Set by hand so that the later checks see RemoveCollider clear them.
    zone.hasCollider = zone.hasGizmoVisualizer = true;
    zone.RemoveCollider();
    // No frame has run since the call, so a removal deferred to the end of the frame would fail
    // here.
    EXPECT_EQ(zone.GetComponent<Collider>(), nullptr);
    EXPECT_EQ(zone.GetComponent<game::GizmoVisualizer>(), nullptr);
    EXPECT_FALSE(zone.hasCollider);
    EXPECT_FALSE(zone.hasGizmoVisualizer);
    // Goes to where the volume was; with the default tags this walker would otherwise log an
    // entry.
    w.MoveTo({0, 0, 0});
    EXPECT_TRUE(w.events.empty());
    zone.RemoveCollider(); // nothing left to remove
}
