/*
 * Runs the real start-up sequence of the gameplay scene in a simulated world and checks its order,
 * timing and end state. The fixture registers the scenes, boots straight into GamePlay and places
 * a Recorder there, which turns game events into a timed journal. Tests advance time through the
 * fixture's Run, which also notes when the loading panel disappears, and then compare the journal
 * with the expected sequence. The last test skips the boot and hands the manager a player of its
 * own.
 */
#include "support/World.h"

#include "content/gameplay/GamePlayScene.h"
#include "content/hero/HeroAssets.h"
#include "content/hero/HeroContent.h"
#include "content/scenes/CoreContent.h"
#include "core/CharacterDataList.h"
#include "core/EventManager.h"
#include "core/TransformVar.h"
#include "flow/AudioManager.h"
#include "flow/GameManager.h"
#include "flow/GameplaySceneLoadManager.h"
#include "flow/LoadingManager.h"
#include "player/CameraManager.h"
#include "player/CharacterController.h"
#include "player/ControllerInputManager.h"

#include "platform/physics/BoxCollider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;
using namespace game;

namespace
{
// One milestone; the text is what tests search for and compare, so it must match the Recorder's
// wording exactly.
struct Entry
{
    std::string what;
    double at; // real seconds since start
};

/// Writes down the start-up's milestones as the rest of the game hears them.
class Recorder : public Component
{
public:
    // Set by the fixture after the component exists and owned by it; Write uses it without a null
    // check, so no event may arrive earlier.
    std::vector<Entry>* journal = nullptr;
    // Stays false when the game-init event does not come at all, so a check on it also fails in
    // that case.
    bool inputKnownAtGameInit = false;

    void OnEnable() override
    {
        EventManager::OnCharacterSpawned.Add(this, &Recorder::CharacterSpawned);
        EventManager::OnCameraSpawned.Add(this, &Recorder::CameraSpawned);
        EventManager::OnGameInit.Add(this, &Recorder::GameInit);
        EventManager::OnCurrentQuestInit.Add(this, &Recorder::QuestInit);
        content::hero::PlayerVariable()->OnValueChanged.Add(this, &Recorder::Player);
        SceneManager::SceneLoaded().Add(this, &Recorder::SceneLoaded);
    }
    // Mirrors OnEnable line by line. The events outlive this component, so a subscription left
    // behind would call into a destroyed object.
    void OnDisable() override
    {
        EventManager::OnCharacterSpawned.Remove(this, &Recorder::CharacterSpawned);
        EventManager::OnCameraSpawned.Remove(this, &Recorder::CameraSpawned);
        EventManager::OnGameInit.Remove(this, &Recorder::GameInit);
        EventManager::OnCurrentQuestInit.Remove(this, &Recorder::QuestInit);
        content::hero::PlayerVariable()->OnValueChanged.Remove(this, &Recorder::Player);
        SceneManager::SceneLoaded().Remove(this, &Recorder::SceneLoaded);
    }

private:
    void Write(std::string what) { journal->push_back({std::move(what), Time::RealtimeSinceStartup()}); }
    void CharacterSpawned() { Write("OnCharacterSpawned"); }
    // The text differs when the rig cannot be reached yet, which makes the comparison of the whole
    // order fail if the event is raised too early.
    void CameraSpawned() { Write(CameraManager::Instance() ? "OnCameraSpawned" : "OnCameraSpawned without rig"); }
    void GameInit()
    {
        // Looked up inside the handler because the promise is about this very moment; a check
        // after the run could not tell whether the input was known in time.
        Transform* hero = content::hero::PlayerVariable()->Value();
        inputKnownAtGameInit = hero && GameManager::Instance()->_controllerInputManager.Get() ==
                                           hero->GetComponent<ControllerInputManager>();
        Write("OnGameInit");
    }
    void QuestInit() { Write("OnCurrentQuestInit"); }
    void Player(Transform* t)
    {
        // Setting the variable to null leaves no entry, so clearing the player does not disturb
        // the order.
        if (t) Write("player " + t->gameObject().Name());
    }
    void SceneLoaded(Scene s, LoadSceneMode mode)
    {
        // Scenes that replace the current one are left out; the journal is about those stacked on
        // top of GamePlay.
        if (mode == LoadSceneMode::Additive) Write("loaded " + s.Name());
    }
};

/// The game's services, hero content and gameplay scene, with flat stand-ins for the cities.
struct Fixture
{
    World w;
    std::vector<Entry> journal;
    Ref<Recorder> recorder;
    Ref<GameObject> panel;
    // Negative until the panel is first seen hidden.
    double hiddenAt = -1;

    explicit Fixture(bool citiesExist = true, int savedSelection = -1)
    {
        if (savedSelection >= 0) Prefs::SetInt("SelectedCharacter", savedSelection);
        content::RegisterCore(w.engine());
        content::RegisterHeroContent();
        // Without the cities the environment load has nothing to find, which is how the failure
        // test stops the sequence.
        if (citiesExist)
            for (int i = 0; const char* city : {"HarbourDistrict", "Downtown"})
                SceneManager::Register(city, 10 + i++, [] {
                    auto& ground = GameObject::Create("Street");
                    // A box 1 high centred at -0.5 has its top at height 0, level with the origin
                    // where the hero spawns.
                    ground.transform().SetPosition({0, -0.5f, 0});
                    ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
                });
        // The scene's builder captures this fixture, so the fixture must stay at its address for
        // as long as the scene can load.
        SceneManager::Register("GamePlay", 2, [this] {
            auto& loader = GameObject::Create("GameplaySceneLoadManager").AddComponent<GameplaySceneLoadManager>();
            loader.m_UIScene.m_Scene.SceneName = "GameplayUI";
            loader.m_EnvScenes = content::EnvironmentSceneList();
            content::AddGameplayServices();
            auto& r = GameObject::Create("Recorder").AddComponent<Recorder>();
            r.journal = &journal;
            recorder = r;
        });
        // Names the scene to boot into, which skips the splash and the start screen.
        w.engine().Boot("GamePlay");
        // Kept as a reference here so that Run can poll the panel on every frame.
        panel = LoadingManager::Instance()->loadingPanel;
    }
    void Run(double seconds)
    {
        const double end = Time::RealtimeSinceStartup() + seconds;
        // Steps single frames so that hiddenAt is right to within one frame. The small margin
        // absorbs rounding in the summed frame times, which could otherwise add a frame.
        while (Time::RealtimeSinceStartup() < end - 1e-9)
        {
            w.RunFrames(1);
            if (hiddenAt < 0 && !panel->ActiveSelf()) hiddenAt = Time::RealtimeSinceStartup();
        }
    }
    // Returns the first match or null. The pointer leads into the journal's vector, so a new entry
    // can invalidate it; do not hold it across a Run.
    const Entry* Find(const std::string& what) const
    {
        for (const Entry& e : journal)
            if (e.what == what) return &e;
        return nullptr;
    }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> out;
        for (const Entry& e : journal) out.push_back(e.what);
        return out;
    }
};
} // namespace

TEST(GameManager, StartUpRunsInOrderBehindTheLoadingPanel)
{
    Fixture f;
    f.Run(0.1);
    EXPECT_TRUE(f.panel->ActiveSelf());
    // Brings the total to 2.9 s, just short of the 3 s settle.
    f.Run(2.8);
    EXPECT_TRUE(f.journal.empty()) << "nothing before the 3000 ms settle";

    f.Run(3);
    const std::vector<std::string> expected{"loaded GameplayUI",  "loaded HarbourDistrict", "player Aegis",
                                            "OnCharacterSpawned", "OnCameraSpawned",        "OnGameInit",
                                            "OnCurrentQuestInit"};
    EXPECT_EQ(f.Order(), expected);
    const Entry* ui = f.Find("loaded GameplayUI");
    const Entry* init = f.Find("OnGameInit");
    // Both entries are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(ui && init);
    EXPECT_GE(ui->at, 3.0);
    EXPECT_LT(init->at, 3.3) << "the loads take a few frames";
    EXPECT_TRUE(f.recorder->inputKnownAtGameInit);

    // The flash hides the panel at its white moment, a second after it starts.
    EXPECT_NEAR(f.hiddenAt, init->at + 1.0, 0.05);
    // The city was loaded additively, yet it ends up as the active scene in place of GamePlay.
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "HarbourDistrict");
    EXPECT_TRUE(AudioManager::Instance()->BG->IsPlaying());

    // The rig took the hero's follow target over.
    CameraManager* rig = CameraManager::Instance();
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->FollowTarget);
    // No parent means the target was detached from the hero and is no longer carried along by its
    // transform.
    EXPECT_EQ(rig->FollowTarget->Parent(), nullptr);
    EXPECT_TRUE(rig->Controller);
}

TEST(GameManager, SpawnsTheCharacterSavedInThePrefsStore)
{
    for (int saved : {0, 2})
    {
        SCOPED_TRACE(saved);
        Fixture f(true, saved);
        // Covers the 3 s settle and the loads after it.
        f.Run(4);
        const std::string name = content::hero::Characters()->Item_Get(saved).m_Name();
        ASSERT_NE(f.Find("player " + name), nullptr);
        // One controller shows that the saved hero came instead of the default one, not in
        // addition to it.
        EXPECT_EQ(FindObjectsOfType<CharacterController>().size(), 1u);
    }
}

TEST(GameManager, AFailedSceneLoadStopsTheSequenceWithThePanelUp)
{
    Fixture f(false);
    // Far beyond the 3.3 s a good start needs, so a sequence that was merely slow would have
    // finished.
    f.Run(8);
    EXPECT_EQ(f.Find("OnGameInit"), nullptr);
    // The hero is spawned after the city has loaded, so the failure leaves no hero, and no camera
    // rig either.
    EXPECT_EQ(content::hero::PlayerVariable()->Value(), nullptr);
    EXPECT_EQ(CameraManager::Instance(), nullptr);
    EXPECT_TRUE(f.panel->ActiveSelf());
}

TEST(GameManager, SetPlayerPositionSnapsTheHeroAndTheLookAtPointAndControlsSwitch)
{
    Fixture f;
    f.Run(4.5);
    GameManager& gm = *GameManager::Instance();
    auto& spot = GameObject::Create("QuestStart");
    spot.transform().SetPositionAndRotation({12, 0, -7}, math::Euler(0, 45, 0));
    // Takes effect within the call: the positions are compared with no frame in between.
    gm.SetPlayerPosition(spot.transform());
    Transform* hero = content::hero::PlayerVariable()->Value();
    Transform* look = content::hero::CameraLookAtPointVariable()->Value();
    EXPECT_EQ(hero->Position(), spot.transform().Position());
    // The look-at point is a transform of its own, so it must be moved along with the hero or the
    // camera would keep aiming at the old place.
    EXPECT_EQ(look->Position(), spot.transform().Position());
    EXPECT_NEAR(math::Angle(hero->Rotation(), spot.transform().Rotation()), 0, 1e-3f);

    gm.SetControlsState(false);
    EXPECT_FALSE(gm._controllerInputManager->CanControl);
    gm.SetControlsState(true);
    EXPECT_TRUE(gm._controllerInputManager->CanControl);
}

TEST(GameManager, AHeroWithoutAnInputComponentLeavesNoneKnown)
{
    World w;
    content::RegisterHeroContent();
    w.LoadScene("GamePlay", [] { content::AddGameplayServices(); });
    GameManager& gm = *GameManager::Instance();
    auto& statue = GameObject::Create("Statue");
    // The manager hears of the new player through the variable's change event; no hero is spawned
    // in this test.
    content::hero::PlayerVariable()->SetValue(&statue.transform());
    EXPECT_FALSE(gm._controllerInputManager);
    // Must cope with having no input component and log no error.
    gm.SetControlsState(false); // nothing to switch
    EXPECT_FALSE(w.Log().Contains(LogLevel::Error, ""));
}
