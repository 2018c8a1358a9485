#include "tests/support/World.h"

#include "content/scenes/CoreContent.h"
#include "core/DontDestroyOnLoad.h"
#include "core/GamesLog.h"
#include "platform/runtime/Engine.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

TEST(StartupContent, GameEssentialsIsInstantiatedBeforeTheFirstSceneAndOutlivesSceneChanges)
{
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

    const Ref<GameObject> kept(essentials);
    SceneManager::LoadSceneAsync("Splash");
    w.RunFrames(2);
    w.LoadScene("StartScreen", [] {});
    EXPECT_TRUE(kept);
    EXPECT_EQ(FindObjectsOfType<game::DontDestroyOnLoad>().size(), 1u);
}
