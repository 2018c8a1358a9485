/*
 * Boots an engine with the core content registered and checks that GameEssentials exists when the
 * first scene is built, sits in the keep-alive scene and survives later loads. The Splash callback
 * records what it sees during Boot; the object is then followed through one asynchronous and one
 * plain scene load.
 */
#include "support/World.h"

#include "content/scenes/CoreContent.h"
#include "core/DontDestroyOnLoad.h"
#include "core/GamesLog.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

TEST(StartupContent, GameEssentialsIsInstantiatedBeforeTheFirstSceneAndOutlivesSceneChanges)
{
    // GamesLog keeps the log only in debug builds; pin that so the test reads the same lines in every preset.
    const bool wasDebug = Log::IsDebugBuild();
    Log::SetDebugBuild(true);
    // Declared before the World and so destroyed after it. The log settings come back even when an
    // ASSERT leaves the test early.
    struct Restore
    {
        bool debug;
        ~Restore()
        {
            Log::SetDebugBuild(debug);
            Log::SetEnabled(true);
        }
    } restore{wasDebug};
    World w;
    content::RegisterCore(w.engine());
    bool essentialsBeforeSplash = false;
    SceneManager::Register("Splash", 0, [&] { essentialsBeforeSplash = GameObject::Find("GameEssentials") != nullptr; });
    w.engine().Boot();
    EXPECT_TRUE(essentialsBeforeSplash);

    GameObject* essentials = GameObject::Find("GameEssentials");
    ASSERT_NE(essentials, nullptr);
    EXPECT_NE(essentials->GetComponent<game::DontDestroyOnLoad>(), nullptr);
    EXPECT_NE(essentials->GetComponent<game::GamesLog>(), nullptr);
    EXPECT_EQ(essentials->transform().Position(), Vector3(0));
    EXPECT_EQ(essentials->GetScene(), SceneManager::LoadedScenes().front()) << "in the keep-alive scene";
    EXPECT_FALSE(w.Log().Contains(LogLevel::Error, "Failed to load prefab"));
    EXPECT_TRUE(w.Log().Contains(LogLevel::Info, "GameEssentials \xE2\x86\x92  is  \xE2\x86\x92 <color=green> Loaded</color>"));

    // The Ref turns false if the object is destroyed, which a raw pointer could not show.
    const Ref<GameObject> kept(essentials);
    SceneManager::LoadSceneAsync("Splash");
    w.RunFrames(2);
    w.LoadScene("StartScreen", [] {});
    EXPECT_TRUE(kept);
    EXPECT_EQ(FindObjectsOfType<game::DontDestroyOnLoad>().size(), 1u);
}
