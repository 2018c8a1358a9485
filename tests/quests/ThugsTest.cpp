// Thugs in a gameplay slice with the real HUD: what a hit does to a thug's AI and the floating
// damage numbers, and the beat-the-thugs task counting its spawned gang down.
#include "tests/quests/QuestFixture.h"

#include "ai/AIController.h"
#include "ai/AIControllerList.h"
#include "combat/EnemyHealth.h"
#include "core/RuntimeTransformSet.h"
#include "core/TransformRuntimeSet.h"
#include "quests/BeatThugs.h"
#include "quests/FloatingText.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace quests_test
{
namespace
{
// Builds a "Thug" template, hits the instances with Blow and checks the AI state, the health left
// and the floating numbers on screen. BuildThug gives each thug the same four state objects, so a
// test can tell by pointer which state an AI is in. The single-thug tests load the world first and
// then instantiate from the template; the task tests build a quest with FightQuest inside the Load
// callback and let the running task do the spawning. Numbers reads whatever floating texts exist
// at that moment, so it has to be called while they are still alive.
struct Thugs : QuestWorld
{
    std::shared_ptr<game::AIState> idle = std::make_shared<game::AIState>();
    std::shared_ptr<game::AIState> remain = std::make_shared<game::AIState>();
    std::shared_ptr<game::AIState> battle = std::make_shared<game::AIState>();
    std::shared_ptr<game::AIState> death = std::make_shared<game::AIState>();
    bool withCanvas = true;

    /// A thug as far as health and the task need him: a capsule, enemy health and an AI.
    game::AIController& BuildThug()
    {
        GameObject& g = GameObject::Create("Thug");
        g.AddComponent<CapsuleCollider>();
        auto& health = g.AddComponent<game::EnemyHealth>();
        health.m_BattleWanderingState = battle;
        auto& ai = g.AddComponent<game::AIController>();
        ai.m_Player = player;
        ai.CurrentState = idle;
        ai.RemainInState = remain;
        ai.DeathState = death;
        if (withCanvas)
        {
            GameObject& bar = GameObject::Create("Bar", g.transform());
            // Two units above the thug's origin; the height test projects this same offset.
            bar.transform().SetLocalPosition({0, 2, 0});
            bar.AddComponent<RectTransform>();
            bar.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
        }
        return ai;
    }
    std::shared_ptr<Template<game::AIController>> ThugTemplate()
    {
        // The builder keeps a raw pointer to the fixture and reads withCanvas when it runs, so the
        // fixture must outlive the template and the flag must be set beforehand.
        return std::make_shared<Template<game::AIController>>("Thug", [this]() -> game::AIController& { return BuildThug(); });
    }
    game::HitData Blow(float damage) const
    {
        game::HitData h;
        h.Damage = damage;
        // A second hit within these 0.3 s is refused, which is why the tests wait 0.4 s when the
        // next one has to count.
        h.RecoverTime = 0.3f;
        return h;
    }
    static std::vector<std::string> Numbers()
    {
        std::vector<std::string> out;
        // The order is whatever the search returns, so with more than one number on screen the
        // tests compare only the count.
        for (game::FloatingText* n : FindObjectsOfType<game::FloatingText>()) out.push_back(n->FloatText->text);
        return out;
    }
};

/// A quest of one beat-the-thugs task with `spawns` spawn points.
game::Quest& FightQuest(Thugs& w, int spawns)
{
    GameObject& q = GameObject::Create("Fight");
    auto& quest = q.AddComponent<game::Quest>();
    quest.playerInitPosition = GameObject::Create("Start", q.transform()).transform();
    GameObject& t = GameObject::Create("BeatThem", q.transform());
    auto& task = t.AddComponent<game::BeatThugs>();
    task.taskDescription = "Beat them";
    task.thugsList = std::make_shared<game::AIControllerList>();
    // With a single entry, any pick from the list gives the same thug.
    task.thugsList->Data.push_back(w.ThugTemplate());
    task.spawnPoints = std::make_shared<game::TransformRuntimeSet>();
    task.waypoints = std::make_shared<game::TransformRuntimeSet>();
    for (int i = 0; i < spawns; ++i)
    {
        GameObject& point = GameObject::Create("Spawn" + std::to_string(i), t.transform());
        // Points sit at x = 0, 3, 6 and so on, so a thug's x tells which point it came from.
        point.transform().SetPosition({3.0f * static_cast<float>(i), 0, 20});
        // Point and task share this one set; nothing here adds the transform to it by hand.
        point.AddComponent<game::RuntimeTransformSet>().transforms = task.spawnPoints;
    }
    q.SetActive(false);
    return quest;
}
} // namespace

// Four hits on one thug: 25 takes 100 down to 75, 10 lands during recovery and is refused, 80
// kills, and 5 strikes the corpse. CurrentState is set away from battle before the second and
// fourth, otherwise the state left by the hit before would satisfy the check.
TEST(Thugs, AHitMovesTheAIIntoBattleWhateverItsStateButOnlyAnAcceptedHitShowsItsDamage)
{
    Thugs w;
    w.Load();
    game::AIController& ai = Instantiate(*w.ThugTemplate(), Vector3(0, 0, 5), Quaternion(1, 0, 0, 0));
    w.RunFrames(2);
    auto& health = *ai.GetComponent<game::EnemyHealth>();

    health.Damage(w.Blow(25));
    EXPECT_EQ(ai.CurrentState, w.battle);
    EXPECT_FLOAT_EQ(health.CurrentHealth, 75);
    EXPECT_EQ(w.Numbers(), std::vector<std::string>{"25"}) << "the hit's damage, not the health left";

    // Recovering: the AI is thrown into battle again, but nothing is shown or lost.
    ai.CurrentState = w.idle;
    health.Damage(w.Blow(10));
    EXPECT_EQ(ai.CurrentState, w.battle);
    EXPECT_FLOAT_EQ(health.CurrentHealth, 75);
    EXPECT_EQ(w.Numbers().size(), 1u);

    // The killing blow shows, and dying disables the capsule.
    w.RunFor(0.4);
    health.Damage(w.Blow(80));
    EXPECT_TRUE(health.IsDead());
    EXPECT_FALSE(ai.GetComponent<CapsuleCollider>()->Enabled());
    // The first number must still be on screen 0.4 s after it appeared for this to be two.
    EXPECT_EQ(w.Numbers().size(), 2u);

    // A dead thug's AI still moves, but no number shows.
    w.RunFor(0.4);
    ai.CurrentState = w.death;
    health.Damage(w.Blow(5));
    EXPECT_EQ(ai.CurrentState, w.battle);
    EXPECT_EQ(w.Numbers().size(), 2u);
}

TEST(Thugs, TheDamageNumberPopsOverTheHeadWhereTheBarIsNotAtTheFeet)
{
    Thugs w;
    w.Load();
    // Camera::Main() looks for the MainCamera tag, so an untagged camera would leave the
    // dereference below with nothing.
    if (!Camera::Main())
    {
        GameObject& eye = GameObject::Create("Eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
    }
    Camera& camera = *Camera::Main();
    // Nine units in front of the thug and looking at mid-body, which keeps head and feet well
    // apart on screen.
    camera.transform().SetPosition({0, 1.5f, -4});
    camera.transform().LookAt({0, 1, 5});
    game::AIController& ai = Instantiate(*w.ThugTemplate(), Vector3(0, 0, 5), Quaternion(1, 0, 0, 0));
    w.RunFrames(2);
    ai.GetComponent<game::EnemyHealth>()->Damage(w.Blow(20));
    const std::vector<game::FloatingText*> numbers = FindObjectsOfType<game::FloatingText>();
    ASSERT_EQ(numbers.size(), 1u);
    const float head = camera.WorldToScreenPoint({0, 2, 5}).y;
    const float feet = camera.WorldToScreenPoint({0, 0, 5}).y;
    // If both points projected to nearly the same height, the one-pixel check below could not tell
    // them apart.
    ASSERT_GT(head, feet + 20) << "the fixture's camera sees the head above the feet";
    EXPECT_NEAR(numbers[0]->transform().Position().y, head, 1);
}

TEST(Thugs, AThugWithoutACanvasTakesHitsWithoutAnError)
{
    Thugs w;
    // Has to come before any thug is built, since the builder reads it then.
    w.withCanvas = false;
    w.Load();
    game::AIController& ai = Instantiate(*w.ThugTemplate(), Vector3(0, 0, 5), Quaternion(1, 0, 0, 0));
    w.RunFrames(2);
    auto& health = *ai.GetComponent<game::EnemyHealth>();
    EXPECT_FALSE(health.m_Canvas);
    // Drops what loading and spawning logged, so only lines caused by the hit are judged.
    w.Log().Clear();
    health.Damage(w.Blow(30));
    // Half a second also covers errors raised by later frames, not just by the call itself.
    w.RunFor(0.5);
    for (const LogCapture::Line& line : w.Log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    EXPECT_FLOAT_EQ(health.CurrentHealth, 70);
}

TEST(Thugs, TheTaskSpawnsAThugPerPointAndCompletesOnTheLastDeathNotBefore)
{
    Thugs w;
    game::Quest* quest = nullptr;
    w.Load([&] {
        quest = &FightQuest(w, 3);
        return std::vector<game::Quest*>{quest};
    });
    // The quest is handed over switched off, so the search has to include inactive objects.
    auto& task = *quest->GetComponentInChildren<game::BeatThugs>(true);
    ASSERT_TRUE(w.RunUntil([&] { return task.thugs.size() == 3; }, 10));
    EXPECT_EQ(task._thugsCount, 3);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(task.thugs[i]->transform().Position().x, 3.0f * static_cast<float>(i), 1e-4f) << "spawn order";
        EXPECT_EQ(task.thugs[i]->Waypoints, task.waypoints);
    }
    for (size_t i = 0; i < 3; ++i)
    {
        // Checked before each kill. If the repeated blow counted too, three would drop to one
        // after the first thug and pass zero at the second, and this would fail at i = 2.
        EXPECT_FALSE(task.IsCompleted) << i << " of 3 down";
        task.thugs[i]->GetComponent<game::CharacterHealth>()->Damage(w.Blow(1000));
        // A dead thug hit again is not counted twice.
        task.thugs[i]->GetComponent<game::CharacterHealth>()->Damage(w.Blow(1000));
        // Gives the task a frame between deaths before its completion is read again.
        w.RunFrames(1);
    }
    EXPECT_TRUE(task.IsCompleted);
    EXPECT_EQ(task._thugsCount, 0);
}

TEST(Thugs, WithNoSpawnPointsNoThugSpawnsAndTheTaskNeverCompletes)
{
    Thugs w;
    game::Quest* quest = nullptr;
    w.Load([&] {
        quest = &FightQuest(w, 0);
        return std::vector<game::Quest*>{quest};
    });
    auto& task = *quest->GetComponentInChildren<game::BeatThugs>(true);
    // Waits for the task's line so that the empty list is read after the task has started. The
    // line comes about 9 s in: roughly 3 s until the quest starts, then 6 s for a first line.
    ASSERT_TRUE(w.RunUntil([&] { return static_cast<bool>(task.QuestUI); }, 10));
    w.RunFor(5);
    EXPECT_TRUE(task.thugs.empty());
    EXPECT_FALSE(task.IsCompleted);
}
} // namespace quests_test
