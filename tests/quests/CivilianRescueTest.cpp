// Civilian rescue: the counter, each civilian's own safe zone, the rescue itself and a restart
// while carrying, through the real HUD and the hero's interaction system.
#include "tests/quests/QuestFixture.h"

#include "core/EventManager.h"
#include "player/ControllerInputManager.h"
#include "player/PlayerInteractSystem.h"
#include "quests/Civilian.h"
#include "quests/QuestUI.h"
#include "quests/SaveCivilianTask.h"
#include "quests/TriggerZone.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/hud/HUDNavigationElement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/text/Typewriter.h"

#include <gtest/gtest.h>

namespace quests_test
{
namespace
{
// Plays a rescue quest by moving the hero and pressing input, then checks the task, the civilians
// and the quest line. `RescueQuest` assembles the scene in code and `Rescue` loads it, waits for
// the line and offers lookups by index. Civilian i and zone i share one record of the task, so the
// same index names a civilian and its own zone. `Rescue` keeps its build function because the
// restart test registers it again as the scene the restart button loads. After that reload the
// lookups lead to the new quest, and references taken earlier are stale.
constexpr int kInteractable = 10;

std::shared_ptr<AnimatorController> CivilianController()
{
    // Built on the first call and shared by every civilian, including those of a rebuilt scene.
    // The states are bare names: the tests compare poses by name, so a renamed state must change
    // here too.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("Civilian");
        AnimatorControllerLayer& layer = c->AddLayer("Base");
        for (const char* state : {"Idle", "Injured", "Fallen", "Carry", "ThankU"}) layer.AddState(state);
        return c;
    }();
    return controller;
}

// Civilians stand at x 20, 32, 44 and so on, each with its zone at the same x but z -30. The
// spacing of 12 keeps neighbours apart: with a range of 2 and boxes 4 wide, a hero in zone 1 at x
// 32 is well clear of zone 0, which spans 18 to 22.
Vector3 CivilianAt(int i) { return {20.0f + 12.0f * static_cast<float>(i), 0, 30}; }
Vector3 ZoneAt(int i) { return {20.0f + 12.0f * static_cast<float>(i), 0, -30}; }

/// A quest of one rescue task with `count` civilians lying north and their zones south; the hero
/// gets the interaction system, a carry point and the input manager that presses "Interact".
game::Quest& RescueQuest(GameObject& hero, int count)
{
    auto& system = hero.AddComponent<game::PlayerInteractSystem>();
    // The mask is a bit set, so layer 10 becomes 1024. The layer itself is not set on the
    // civilians here, yet the restart test expects to find them on it.
    system.interactionMask = 1 << kInteractable;
    system.interactionRange = 2;
    hero.AddComponent<game::ControllerInputManager>();
    GameObject& carryPoint = GameObject::Create("CarryPoint", hero.transform());
    carryPoint.transform().SetLocalPosition({0, 1.5f, 0});
    // One variable is handed to all the civilians, so whichever is picked up gets the same carry
    // point, 1.5 above the hero's origin.
    auto carry = std::make_shared<game::TransformVar>();
    carry->SetValue(carryPoint.transform());

    GameObject& q = GameObject::Create("Rescue");
    auto& quest = q.AddComponent<game::Quest>();
    quest.playerInitPosition = GameObject::Create("Start", q.transform()).transform();
    GameObject& t = GameObject::Create("SaveThem", q.transform());
    auto& task = t.AddComponent<game::SaveCivilianTask>();
    task.taskDescription = "Carry them home";
    for (int i = 0; i < count; ++i)
    {
        // The task object is the civilian's parent while it lies waiting. The restart test looks
        // for exactly this parent to tell a waiting civilian from a carried one.
        GameObject& body = GameObject::Create("Civilian" + std::to_string(i), t.transform());
        body.transform().SetPosition(CivilianAt(i));
        body.AddComponent<SphereCollider>().SetIsTrigger(true);
        body.AddComponent<Animator>(CivilianController());
        auto& civilian = body.AddComponent<game::Civilian>();
        civilian.interactionLabel = "Help";
        civilian.canInteract = true;
        civilian.pickedItemParent = carry;
        civilian.hud = GameObject::Create("Marker", body.transform()).AddComponent<HUDNavigationElement>();

        GameObject& zoneObject = GameObject::Create("Zone" + std::to_string(i), t.transform());
        zoneObject.transform().SetPosition(ZoneAt(i));
        auto& box = zoneObject.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({4, 4, 4});
        game::CiviliansToSaveData& record = task.civilians.emplace_back();
        record.civilian = civilian;
        record.saveZone = zoneObject.AddComponent<game::TriggerZone>();
    }
    // Switched off only once everything is wired, so the quest is handed to the loader complete
    // but inactive.
    q.SetActive(false);
    return quest;
}

struct Rescue : QuestWorld
{
    game::Quest* quest = nullptr;
    // Captures `this`, so the fixture must stay in place for as long as a registered scene may
    // still run it.
    std::function<std::vector<game::Quest*>()> build;

    explicit Rescue(int count)
    {
        // `count` is captured by value because a reload calls this long after the constructor has
        // returned. Each run also points `quest` at the newly built one.
        build = [this, count] {
            quest = &RescueQuest(Hero().gameObject(), count);
            return std::vector<game::Quest*>{quest};
        };
        Load(build);
        // `Line` dereferences the task's QuestUI, so no test may start before it is set. EXPECT is
        // used because a fatal gtest assertion cannot return from a constructor.
        EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(Task().QuestUI); }, 10));
    }
    // Looked up on each call rather than stored, so it follows `quest` across a reload.
    game::SaveCivilianTask& Task() const { return *quest->GetComponentInChildren<game::SaveCivilianTask>(true); }
    game::Civilian& Civilian(int i) const { return *Task().civilians[static_cast<size_t>(i)].civilian; }
    GameObject& Zone(int i) const { return Task().civilians[static_cast<size_t>(i)].saveZone->gameObject(); }
    std::string Line() const { return Task().QuestUI->typewriter->ShownText(); }
    game::PlayerInteractSystem& System() const { return *game::PlayerInteractSystem::Instance(); }

    void MoveHero(Vector3 to)
    {
        Hero().SetPosition(to);
        // The new position has no effect by itself; frames must run before zones and the
        // interaction system can react to it.
        RunFrames(3);
    }
    void PickUp(int i)
    {
        // One unit to the side is inside the interaction range of 2. Nothing is asserted here, so
        // callers check `IsPicked` themselves.
        MoveHero(CivilianAt(i) + Vector3(1, 0, 0));
        Input::Script().Press("Interact");
        RunFrames(2);
    }
};
} // namespace

TEST(CivilianRescue, OnlyTheCarriedCiviliansOwnZoneCountsAndTheLineCountsTotalFirst)
{
    Rescue w(3);
    EXPECT_EQ(w.Line(), "Carry them home 3/0");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(w.Zone(i).ActiveSelf()) << i;
        EXPECT_TRUE(w.Civilian(i).hud->gameObject().ActiveSelf()) << i;
    }

    w.PickUp(0);
    game::Civilian& a = w.Civilian(0);
    ASSERT_TRUE(a.IsPicked());
    EXPECT_EQ(w.System().currentPickedItem.Get(), &a);
    EXPECT_TRUE(a.animator->GetCurrentAnimatorStateInfo(0).IsName("Carry"));
    EXPECT_FALSE(a.hud->gameObject().ActiveSelf());
    // Only A's zone shows; B's waits until B is picked up.
    EXPECT_TRUE(w.Zone(0).ActiveSelf());
    EXPECT_FALSE(w.Zone(1).ActiveSelf());

    // Carried to where B's zone is, and even an entry into B's zone: nothing happens.
    w.MoveHero(ZoneAt(1));
    // Zone 1 is switched off, so walking there may raise no event at all. Raising it by hand
    // checks that the task itself ignores a zone that is not the carried civilian's.
    w.Task().civilians[1].saveZone->OnTriggerEnterEvent.Invoke();
    w.RunFor(1);
    EXPECT_TRUE(a.IsPicked());
    EXPECT_EQ(w.System().currentPickedItem.Get(), &a);
    EXPECT_EQ(w.Task()._numberOfCiviliansSaved, 0);
    EXPECT_EQ(w.Line(), "Carry them home 3/0");
    EXPECT_FALSE(w.Zone(1).ActiveSelf());

    // Into A's own zone: set down there, thanking, out of play; the line counts one.
    w.MoveHero(ZoneAt(0));
    EXPECT_FALSE(a.IsPicked());
    EXPECT_EQ(w.System().currentPickedItem.Get(), nullptr);
    // A null parent means the civilian hangs neither on the hero nor on its old task object, so
    // later hero moves cannot drag it along.
    EXPECT_EQ(a.transform().Parent(), nullptr);
    EXPECT_LT(math::Distance(a.transform().Position(), ZoneAt(0)), 1e-3f);
    EXPECT_TRUE(a.animator->GetCurrentAnimatorStateInfo(0).IsName("ThankU"));
    EXPECT_FALSE(a.CanHover());
    EXPECT_FALSE(a.CanInteract());
    EXPECT_FALSE(w.Zone(0).ActiveSelf());
    w.RunFor(1);
    EXPECT_EQ(w.Line(), "Carry them home 3/1");
    EXPECT_FALSE(w.Task().IsCompleted);
    EXPECT_TRUE(a.gameObject().ActiveSelf());
    // Together with the second above this is 5.5 s after the rescue. The civilian must still be
    // there at 1 s and be gone by now; the exact moment is left open.
    w.RunFor(4.5);
    EXPECT_FALSE(a.gameObject().ActiveSelf());

    // The other two complete the task.
    for (int i = 1; i < 3; ++i)
    {
        w.PickUp(i);
        ASSERT_TRUE(w.Civilian(i).IsPicked()) << i;
        w.MoveHero(ZoneAt(i));
    }
    EXPECT_TRUE(w.Task().IsCompleted);
    EXPECT_EQ(w.Task()._numberOfCiviliansSaved, 3);
}

TEST(CivilianRescue, ARestartFromTheFailedPanelWhileCarryingLeavesTheCivilianLyingUncarried)
{
    Rescue w(1);
    // Registered at the next free index, with the same builder, so the restart has a "GamePlay"
    // scene to load. The load count below proves that it was used once.
    SceneManager::Register("GamePlay", SceneManager::SceneCountInBuildSettings(), w.Slice(w.build));
    w.PickUp(0);
    ASSERT_TRUE(w.Civilian(0).IsPicked());
    // A `Ref` turns false when its object is destroyed, which is how the wait below knows that the
    // old scene is gone.
    const Ref<game::Civilian> carried = &w.Civilian(0);

    game::EventManager::OnQuestFailedInvoke();
    ASSERT_TRUE(w.RunUntil([&] { return w.Ui().questFailedPanel->ActiveSelf(); }, 5));
    // Tapped once the white flash over the panel has cleared.
    w.RunFor(2);
    w.Click(content::hud::kFailedRestartButton);
    // Both halves matter: the old civilian must be gone and a new task present, or the checks
    // could read the scene that is being left.
    ASSERT_TRUE(w.RunUntil([&] { return !carried && FindObjectOfType<game::SaveCivilianTask>(); }, 30));
    EXPECT_EQ(QuestWorld::Loads()["GamePlay"], 1);
    ASSERT_TRUE(w.RunUntil([&] { return static_cast<bool>(w.Task().QuestUI); }, 15));

    game::Civilian& again = w.Civilian(0);
    const std::string pose = again.animator->GetCurrentAnimatorStateInfo(0).name;
    EXPECT_TRUE(pose == "Injured" || pose == "Fallen") << pose;
    EXPECT_FALSE(again.IsPicked());
    EXPECT_EQ(again.transform().Parent(), &w.quest->transform().Find("SaveThem")->transform());
    EXPECT_LT(math::Distance(again.transform().Position(), CivilianAt(0)), 1e-3f);
    // An enabled collider on layer 10 matches the interaction mask, so the civilian can be found
    // and picked up again.
    EXPECT_TRUE(again.Collider->Enabled());
    EXPECT_EQ(again.gameObject().Layer(), kInteractable);
    EXPECT_EQ(w.System().currentPickedItem.Get(), nullptr);
    EXPECT_EQ(w.Line(), "Carry them home 1/0");
}
} // namespace quests_test
