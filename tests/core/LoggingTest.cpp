/*
 * Captures log output in a World and compares it with the text and level expected from the markup
 * helpers, the event logger, the component that silences release builds and the start-up hook.
 * Where lines are counted, the log is cleared after the scene loads, so that the count covers the
 * calls under test alone.
 */
#include "support/World.h"

#include "core/GameEssentials.h"
#include "core/GamesLog.h"
#include "core/Mev_Log.h"
#include "platform/runtime/Engine.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;
using game::Mev_Log;

namespace
{
// The log flags are process-wide; every test leaves them as it found them.
struct LogFlags
{
    // The initialisers capture the flags on construction and the destructor puts them back, also
    // when a failed ASSERT leaves the test early.
    bool enabled = Log::Enabled();
    bool debug = Log::IsDebugBuild();
    ~LogFlags()
    {
        Log::SetEnabled(enabled);
        Log::SetDebugBuild(debug);
    }
};

TEST(Mev_Log, MarkupIsThePlainRichTextTags)
{
    EXPECT_EQ(Mev_Log::ColorRed("a"), "<color=red>a</color>");
    EXPECT_EQ(Mev_Log::ColorLightBlue("a"), "<color=lightblue>a</color>");
    EXPECT_EQ(Mev_Log::ColorGreen("a"), "<color=green>a</color>");
    EXPECT_EQ(Mev_Log::Arrow("a"), "a \xE2\x86\x92 ");
    EXPECT_EQ(Mev_Log::Bold("a"), "<B>[a]</B>");
}

TEST(Mev_Log, LogEventWritesThePrefixedLineAndTheContextFormNothing)
{
    World w;
    GameObject* context = nullptr;
    w.LoadScene("A", [&] { context = &GameObject::Create("ctx"); });
    w.Log().Clear();
    Mev_Log::LogEvent("x");
    Mev_Log::LogEvent(context, "spawned ", 3, " thugs");
    Mev_Log::LogEvent(context);
    ASSERT_EQ(w.Log().Lines().size(), 1u);
    EXPECT_EQ(w.Log().Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(w.Log().Lines()[0].text, "<B>[Mev_Log]</B> \xE2\x86\x92 x");
}

TEST(GamesLog, SilencesEveryLevelInAReleaseBuildAndKeepsADebugBuildLogging)
{
    // Declared outside the loop so the flags are restored after both rounds; inside it, logging is
    // switched on again before the component decides.
    LogFlags restore;
    for (bool debugBuild : {true, false})
    {
        World w;
        Log::SetEnabled(true);
        Log::SetDebugBuild(debugBuild);
        w.LoadScene("A", [] { GameObject::Create("log").AddComponent<game::GamesLog>(); });
        w.Log().Clear();
        Mev_Log::LogEvent("x");
        Log::Warning("w");
        Log::Error("e");
        EXPECT_EQ(w.Log().Lines().size(), debugBuild ? 3u : 0u) << "debug build: " << debugBuild;
    }
}

TEST(GameEssentials, MissingTemplateLogsTheErrorAndStartUpGoesOn)
{
    World w;
    // The hook has to be added before Boot, which runs it and loads the scene registered at index
    // 0.
    w.engine().AddStartupHook(&game::GameEssentials::OnRuntimeInitialized);
    SceneManager::Register("Splash", 0, [] { GameObject::Create("splash"); });
    w.engine().Boot();
    EXPECT_TRUE(w.Log().Contains(LogLevel::Error, "Failed to load prefab from Resources folder! GameEssentials"));
    // The double spaces come from joined pieces: the arrow ends in a space and the next piece, "
    // is ", begins with one.
    EXPECT_TRUE(w.Log().Contains(LogLevel::Info, "<B>[Mev_Log]</B> \xE2\x86\x92 GameEssentials \xE2\x86\x92  is  \xE2\x86\x92 "
                                                 "<color=green> Loaded</color>"));
    EXPECT_NE(GameObject::Find("splash"), nullptr) << "the first scene still loads";
    EXPECT_EQ(GameObject::Find("GameEssentials"), nullptr);
}
} // namespace
