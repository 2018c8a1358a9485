/*
 * Checks how scenes replace, join and outlive one another. A test registers a builder function
 * under a name, asks SceneManager to load it and runs frames until the load has happened, then
 * looks at the active scene, the scene count and the objects found. Recorder components share one
 * journal, which makes the order of callbacks across two scenes visible.
 */
#include "tests/platform/runtime/Recorder.h"
#include "support/World.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using namespace platform::test;

namespace
{
// Hears active-scene changes from inside the old scene.
struct SceneWatcher : Component
{
    // Points to a vector owned by the test, which must outlive the component.
    std::vector<std::pair<std::string, std::string>>* seen = nullptr;
    void OnEnable() override { SceneManager::ActiveSceneChanged().Add(this, &SceneWatcher::Changed); }
    void OnDisable() override { SceneManager::ActiveSceneChanged().Remove(this, &SceneWatcher::Changed); }
    // Stores the names at the moment of the call, since an unloaded scene has an empty name.
    void Changed(Scene previous, Scene next) { seen->emplace_back(previous.Name(), next.Name()); }
};
} // namespace

TEST(Scenes, UnknownSceneGivesNoOperation)
{
    World w;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
}

TEST(Scenes, SingleLoadUnloadsOthersAfterTheChangeWithAnEmptyPreviousName)
{
    World w;
    std::vector<std::pair<std::string, std::string>> seen;
    auto j = NewJournal();
    SceneManager::Register("B", 5, [&] { GameObject::Create("b").AddComponent<Recorder>(j, "b"); });
    w.LoadScene("A", [&] {
        GameObject::Create("watcher").AddComponent<SceneWatcher>().seen = &seen;
        GameObject::Create("a").AddComponent<Recorder>(j, "a");
    });
    // A Ref turns false when its object is destroyed, so it can be tested after the load, where a
    // plain pointer would dangle.
    Ref<Recorder> a(FindObjectOfType<Recorder>());
    // Drops what loading A itself recorded, so that only the change to B is left to check.
    seen.clear();
    j->clear();

    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->IsDone()) << "a load takes at least one frame";
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "A");
    w.RunFrames(1);
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "B");
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 5);
    // The old scene's subscriber still heard the change, with the old scene already unloaded.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::string>{"", "B"}));
    EXPECT_FALSE(a);
    // The new scene woke before the old one was torn down.
    auto at = [&](const std::string& s) { return std::find(j->begin(), j->end(), s) - j->begin(); };
    EXPECT_LT(at("b.Awake"), at("a.OnDisable"));
    // A missing entry gives the journal's size as its position, which would satisfy the line
    // above; this one proves that a.OnDisable was really written.
    EXPECT_LT(at("a.OnDisable"), static_cast<long>(j->size()));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST(Scenes, AdditiveLoadKeepsTheActiveSceneAndASecondCopyIsFoundAfterTheFirst)
{
    World w;
    int built = 0;
    // The counter tells the copies apart: the first one built holds ui1, the second ui2.
    SceneManager::Register("UI", 2, [&] { GameObject::Create("ui" + std::to_string(++built)); });
    w.LoadScene("Main", [] {});
    SceneManager::LoadSceneAsync("UI", LoadSceneMode::Additive);
    SceneManager::LoadSceneAsync("UI", LoadSceneMode::Additive);
    w.RunFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");
    // Main and two copies of UI.
    EXPECT_EQ(SceneManager::SceneCount(), 3);
    Scene first = SceneManager::GetSceneByName("UI");
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first.GetRootGameObjects().at(0)->Name(), "ui1");
}

TEST(Scenes, KeepAliveObjectsSurviveSingleLoadsAndAreSearchedFirst)
{
    World w;
    auto j = NewJournal();
    w.LoadScene("A", [&] {
        GameObject::Create("scene").AddComponent<Recorder>(j, "scene");
        auto& kept = GameObject::Create("kept");
        kept.AddComponent<Recorder>(j, "kept");
        DontDestroyOnLoad(kept);
    });
    // The scene object was created first, so plain creation order would have given "scene".
    EXPECT_EQ(FindObjectOfType<Recorder>()->label, "kept");
    SceneManager::Register("B", 1, [] {});
    SceneManager::LoadScene("B");
    ASSERT_NE(FindObjectOfType<Recorder>(), nullptr);
    // B builds nothing, so the one Recorder left is the object that was kept.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
}

TEST(Scenes, ObjectsMadeBeforeTheFirstSceneJoinIt)
{
    World w;
    Ref<GameObject> early(GameObject::Create("early"));
    w.LoadScene("First", [] {});
    // The first load is a single one, yet it must not destroy what was there before it.
    ASSERT_TRUE(early);
    EXPECT_EQ(early->GetScene().Name(), "First");
}
