/*
 * Exercises scripted input: a text of timed steps is parsed, handed to Input::Script().Run, and
 * applied as frames pass, where the ordinary Input reads see presses, holds and axis values. Steps
 * can also be queued directly with Press, Hold, SetAxis and Release. Parsing fails on a malformed
 * line with an error, while a bad value or unknown name in a file is a warning and the other lines
 * still run. Clicks go out through a registered handler. The last test feeds damaged text to the
 * script and settings parsers.
 */
#include "support/World.h"

#include "platform/input/Input.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;
using namespace platform::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{
/// Per frame: 'D' pressed, 'U' released, 'H' held, '.' idle.
std::string Trace(World& w, std::string_view name, int frames)
{
    // Down is tested first because GetButton is true in the pressing frame as well; testing held
    // first would turn the D into an H. A frame with both a press and a release also prints D.
    std::string out;
    for (int i = 0; i < frames; ++i)
    {
        w.RunFrames(1);
        out += Input::GetButtonDown(name) ? 'D' : Input::GetButtonUp(name) ? 'U' : Input::GetButton(name) ? 'H' : '.';
    }
    return out;
}
} // namespace

TEST(ScriptedInput, PressLastsOneFrameAndPressesInARowStayApart)
{
    World w;
    Input::Script().Press("Jump");
    EXPECT_EQ(Trace(w, "Jump", 3), "DU.");
    // Mashing: each press gets its own down and up frame.
    Input::Script().Press("Fire1");
    Input::Script().Press("Fire1");
    Input::Script().Press("Fire1");
    // Three queued presses need three down and three up frames, 6 in all, and the seventh frame is
    // idle.
    EXPECT_EQ(Trace(w, "Fire1", 7), "DUDUDU.");
}

TEST(ScriptedInput, HoldKeepsAButtonDownAndSetsAnAxisUntilReleased)
{
    World w;
    Input::Script().Hold("Run");
    Input::Script().SetAxis("Horizontal", -0.5f);
    EXPECT_EQ(Trace(w, "Run", 3), "DHH");
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
    Input::Script().Release("Run");
    Input::Script().Release("Horizontal");
    EXPECT_EQ(Trace(w, "Run", 2), "U.");
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
}

TEST(ScriptedInput, ScriptStepsRunAtTheirRealTimeEvenWhenGameTimeIsStopped)
{
    World w; // 0.02 s frames
    std::string error;
    auto script = InputScript::Parse("# pause first, then drive\n"
                                     "at 0.1 press Jump\n"
                                     "at 0.2 hold Mouse X 0.5\n"
                                     "at 0.3 release Mouse X\n",
                                     error);
    ASSERT_TRUE(script) << error;
    // Scale 0 stops game time while real time still grows by 0.02 s a frame, so a script clocked
    // by game time would not get past its start.
    Time::SetTimeScale(0);
    Input::Script().Run(*script);
    std::vector<double> jumpAt;
    std::vector<float> look;
    for (int i = 0; i < 20; ++i)
    {
        w.RunFrames(1);
        if (Input::GetButtonDown("Jump")) jumpAt.push_back(Time::RealtimeSinceStartup());
        look.push_back(Input::GetAxis("Mouse X"));
    }
    // A step applies in the first frame whose start is at or past its time (frame 6 starts at 0.1).
    ASSERT_EQ(jumpAt.size(), 1u);
    // The clock is read after the frame has run: the frame that starts at 0.1 leaves it at 0.12.
    EXPECT_NEAR(jumpAt[0], 0.12, 1e-6);
    // look[i] belongs to the frame that starts at i * 0.02 s, so the hold at 0.2 shows from index
    // 10 and the release at 0.3 from index 15.
    EXPECT_FLOAT_EQ(look[9], 0);
    EXPECT_FLOAT_EQ(look[10], 0.5f);
    EXPECT_FLOAT_EQ(look[14], 0.5f);
    EXPECT_FLOAT_EQ(look[15], 0);
    EXPECT_EQ(Input::Script().Pending(), 0u);
}

TEST(ScriptedInput, ParsesNamesWithSpacesValuesCommentsAndSortsByTime)
{
    std::string error;
    auto script = InputScript::Parse("at 2 click Canvas/Panel/PlayButton\n"
                                     "\n"
                                     "  at 1.5 press Jump   # jump first\n"
                                     "at 1.5 hold Mouse Y -0.25\n"
                                     "at 3 quit\r\n",
                                     error);
    ASSERT_TRUE(script) << error;
    using A = InputScriptStep::Action;
    std::vector<std::tuple<double, A, std::string, float, int>> steps;
    for (const auto& s : script->Steps()) steps.emplace_back(s.at, s.action, s.target, s.value, s.line);
    EXPECT_THAT(steps, ElementsAre(std::tuple{1.5, A::Press, "Jump", 1.0f, 3}, std::tuple{1.5, A::Hold, "Mouse Y", -0.25f, 4},
                                   std::tuple{2.0, A::Click, "Canvas/Panel/PlayButton", 1.0f, 1},
                                   std::tuple{3.0, A::Quit, "", 1.0f, 5}));
}

TEST(ScriptedInput, MalformedLinesAreRejectedWithTheirLineNumber)
{
    const std::pair<const char*, const char*> cases[] = {
        {"press Jump", "line 1: expected 'at <seconds> <action> ...'"},
        {"at soon press Jump", "line 1: bad time 'soon'"},
        {"at -1 press Jump", "line 1: bad time '-1'"},
        {"\nat 1 jump Jump", "line 2: unknown action 'jump'"},
        {"at 1 hold", "line 1: hold needs a name"},
        {"at 1 click", "line 1: click needs a name"},
        {"at 1 quit now", "line 1: quit takes nothing after it"},
        {"at 1 focus", "line 1: focus takes on or off"},
        {"at 1 focus away", "line 1: focus takes on or off"},
    };
    for (const auto& [text, message] : cases)
    {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        EXPECT_THAT(error, HasSubstr(message)) << text;
    }
}

TEST(ScriptedInput, EveryLineEndingAndAByteOrderMarkAreRead)
{
    for (const char* text : {"at 1 press Jump\nat 2 quit\n", "at 1 press Jump\r\nat 2 quit\r\n", "at 1 press Jump\rat 2 quit\r",
                             "\xEF\xBB\xBF" "at 1 press Jump\nat 2 quit"})
    {
        std::string error;
        auto script = InputScript::Parse(text, error);
        ASSERT_TRUE(script) << error;
        ASSERT_EQ(script->Steps().size(), 2u) << text;
        EXPECT_EQ(script->Steps()[0].target, "Jump");
        EXPECT_EQ(script->Steps()[1].line, 2);
        EXPECT_TRUE(script->Warnings().empty());
    }
}

TEST(ScriptedInput, BadValuesAndUnknownNamesAreWarnedAboutWithTheirLine)
{
    World w;
    const std::string path = w.DataDir() + "/play.txt";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path) << "at 0 hold Horizontal 5\n"
                           "at 0 hold Vertical -2.5\n"
                           "at 0 press Jump nan\n"
                           "at 0 hold Mouse X inf\n"
                           "at 0 press Jmp\n"
                           "at 1 release Jmp\n"
                           "at 1 press Fire1\n";
    std::string error;
    ASSERT_TRUE(Input::RunScriptFile(path, error)) << error;
    for (const char* warning : {"play.txt: line 1: value 5 is outside -1..1; using 1",
                                "play.txt: line 2: value -2.5 is outside -1..1; using -1",
                                "play.txt: line 3: value 'nan' is not a number; line ignored",
                                "play.txt: line 4: value 'inf' is not a number; line ignored",
                                "play.txt: line 5: no input named 'Jmp'; every line naming it is ignored"})
        EXPECT_TRUE(w.Log().Contains(LogLevel::Warning, warning)) << warning;
    EXPECT_EQ(w.Log().Count("Jmp"), 1u) << "an unknown name is reported once";
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1);
    // The press with nan was dropped as a whole and did not fall back to the value 1.
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_EQ(Input::Script().Pending(), 1u) << "only the press of Fire1 is left";
}

TEST(ScriptedInput, ClicksGoToTheRegisteredHandlerAndAreLoggedWithoutOne)
{
    World w;
    std::vector<std::string> clicked;
    EXPECT_FALSE(Input::Script().Click("Canvas/Play"));
    EXPECT_TRUE(w.Log().Contains(LogLevel::Error, "no UI handles clicks"));

    // The handler's return value says whether something was there to click; false for
    // Canvas/Missing leads to the warning checked below, while having no handler was logged as an
    // error.
    Input::Script().SetClickHandler([&](std::string_view path) {
        clicked.emplace_back(path);
        return path == "Canvas/Play";
    });
    std::string error;
    auto script = InputScript::Parse("at 0 click Canvas/Play\nat 0 click Canvas/Missing", error);
    ASSERT_TRUE(script);
    Input::Script().Run(*script);
    w.RunFrames(1);
    EXPECT_THAT(clicked, ElementsAre("Canvas/Play", "Canvas/Missing"));
    EXPECT_TRUE(w.Log().Contains(LogLevel::Warning, "nothing clickable at 'Canvas/Missing'"));
}

TEST(ScriptedInput, ScriptFileRunsAndAnUnreadableOneIsReported)
{
    World w;
    const std::string path = w.DataDir() + "/play.txt";
    std::ofstream(path) << "at 0 hold Vertical 1\nat 0 focus off\nat 0 quit\n";
    std::string error;
    ASSERT_TRUE(Input::RunScriptFile(path, error)) << error;
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
    EXPECT_FALSE(Application::IsFocused()) << "the player switched to another app";
    // The script has no step that turns focus on again, so the test gives it back itself.
    Application::SetFocused(true);
    EXPECT_TRUE(w.engine().QuitRequested());

    EXPECT_FALSE(Input::RunScriptFile(w.DataDir() + "/missing.txt", error));
    EXPECT_THAT(error, HasSubstr("missing.txt: cannot read"));
    std::ofstream(path) << "at 0 fly\n";
    EXPECT_FALSE(Input::RunScriptFile(path, error));
    EXPECT_THAT(error, HasSubstr("play.txt: line 1: unknown action 'fly'"));
}

TEST(ScriptedInput, MangledScriptsAndSettingsAreRejectedCleanly)
{
    // Outside input: random edits of valid text must parse or fail with a message, never crash.
    const std::string script = "at 0.5 press Jump\nat 1 hold Mouse X -0.5 # look\nat 2 click Canvas/Play\nat 3 quit\n";
    const std::string settings =
        R"({"bindings": {"Jump": {"keys": ["J"], "deadZone": 0.3}, "New": {"kind": "axis", "positive": ["Q"]}}})";
    // The embedded zero byte is part of the set, so the length comes from sizeof, less one for the
    // terminator; strlen would stop early and lose 0xff.
    const char alphabet[] = "at 0.5-e+#\n\t\r{}[]\":,xyz\0\xff";
    // A fixed seed and wrapping unsigned arithmetic give the same 2000 inputs on each run, so a
    // failure can be repeated.
    uint32_t rng = 12345;
    auto next = [&] { return rng = rng * 1664525u + 1013904223u; };
    World w;
    for (int i = 0; i < 2000; ++i)
    {
        std::string s = i % 2 ? script : settings;
        for (int edits = 1 + next() % 6; edits > 0; --edits)
        {
            // The position may equal the size, which is valid for inserting at the end; erasing
            // and overwriting need a character there and check for it. An erase that runs past the
            // end is cut short by std::string.
            const size_t at = next() % (s.size() + 1);
            switch (next() % 3)
            {
            case 0: s.insert(at, 1, alphabet[next() % (sizeof alphabet - 1)]); break;
            case 1: if (at < s.size()) s.erase(at, 1 + next() % 4); break;
            default: if (at < s.size()) s[at] = alphabet[next() % (sizeof alphabet - 1)]; break;
            }
        }
        if (i % 2)
        {
            std::string error;
            if (!InputScript::Parse(s, error))
            {
                EXPECT_EQ(error.rfind("line ", 0), 0u) << s;
            }
        }
        else
        {
            InputBindings b = InputBindings::Defaults();
            // Whatever part of the damaged settings is accepted, the table must not end up with a
            // nameless binding.
            b.ApplyJson(s, "fuzz");
            for (const auto& binding : b.All()) EXPECT_FALSE(binding.name.empty());
        }
    }
}
