/*
 * Checks how an input.json table of bindings changes the defaults, and how a changed table is
 * written back. SettingsWorld puts the file in place before input starts, so those tests go
 * through the start-up read and then feed key events; others call ApplyJson on an InputBindings
 * directly. The rule throughout is that a file is laid over the defaults: a field it leaves out or
 * gets wrong keeps its value, and text that cannot be parsed changes nothing.
 */
#include "support/World.h"

#include "platform/input/Input.h"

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
/// A world whose data folder holds `settings` as input.json before input starts.
struct SettingsWorld
{
    explicit SettingsWorld(const std::string& settings) : dir(MakeTempDir())
    {
        std::ofstream(dir + "/input.json") << settings;
        // The world is built here and not in the initialiser list because the file must be in its
        // data folder first.
        world.emplace(World::Settings{0.02f, 1, dir});
        Input::Bindings(); // input starts, reading the file
    }
    ~SettingsWorld()
    {
        // Members are destroyed after this body, so the world is ended by hand while its folder
        // still exists.
        world.reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::optional<World> world;
};
} // namespace

TEST(InputSettings, FileRemapsNamesAndAddsNewOnes)
{
    SettingsWorld s(R"({
      "bindings": {
        "Jump": { "keys": ["J"], "gamepad": ["RightShoulder"] },
        "Horizontal": { "invert": true, "sensitivity": 10 },
        "Taunt": { "kind": "button", "label": "Taunt", "keys": ["T"] }
      }
    })");
    World& w = *s.world;
    Input::Feed(InputEvent::Key(KeyCode::Space, true));
    Input::Feed(InputEvent::Key(KeyCode::J, true));
    Input::Feed(InputEvent::Key(KeyCode::T, true));
    Input::Feed(InputEvent::Key(KeyCode::D, true));
    w.RunFrames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Taunt"));
    // Fields not named keep their defaults: D still drives the axis, now inverted.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // Sensitivity 10 over a 0.02 s frame moves the smoothed value 0.2 from rest, and invert makes
    // it negative.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.2f, 1e-5);

    // Space was pressed too and is still down, so once J is up a Jump that reads false shows that
    // the new list replaced the old keys and was not added to them.
    Input::Feed(InputEvent::Key(KeyCode::J, false));
    w.RunFrames(1);
    // Space no longer jumps.
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST(InputSettings, FaultyEntriesAreSkippedWithAWarningAndTheRestApplies)
{
    // Faults are judged field by field: Fire1 has no usable key left and keeps its default list,
    // while Interact takes G, drops Nope and refuses the dead zone of 2.
    SettingsWorld s(R"({
      "bindings": {
        "Fire1": { "keys": ["Spcae"] },
        "Interact": { "keys": ["G", "Nope"], "deadZone": 2 },
        "Dance": { "keys": ["X"] },
        "Block": { "kind": "trigger" },
        "Fly": { "colour": "red" }
      }
    })");
    World& w = *s.world;
    for (const char* warning : {"'Fire1': unknown name \"Spcae\" in keys", "'Fire1': no known names in keys",
                                "'Interact': unknown name \"Nope\"", "'Interact': deadZone out of range",
                                "'Dance': a new name needs \"kind\"", "'Block': kind must be",
                                "'Fly': unknown field 'colour'"})
        EXPECT_TRUE(w.Log().Contains(LogLevel::Warning, warning)) << warning;
    Input::Feed(InputEvent::Key(KeyCode::Mouse0, true));
    Input::Feed(InputEvent::Key(KeyCode::G, true));
    w.RunFrames(1);
    EXPECT_TRUE(Input::GetButtonDown("Fire1")); // kept its keys
    EXPECT_TRUE(Input::GetButtonDown("Interact"));
    EXPECT_EQ(Input::Bindings().Find("Interact")->deadZone, InputBindings::Defaults().Find("Interact")->deadZone);
}

TEST(InputSettings, UnreadableFileKeepsTheDefaults)
{
    SettingsWorld s(R"({ "bindings": { "Jump": )");
    World& w = *s.world;
    EXPECT_TRUE(w.Log().Contains(LogLevel::Warning, "unreadable, keeping the defaults"));
    Input::Feed(InputEvent::Key(KeyCode::Space, true));
    w.RunFrames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

TEST(InputSettings, HostileFilesGiveShortWarningsAndTheDefaultsForWhatIsBad)
{
    // 70000 levels of nesting: 140 KB, under the size cap, far past what printing can recurse through.
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    const std::string longName(100000, 'k');
    // 1e300 fits a double and is refused by the range check, so the rest of the file applies;
    // 1e400 overflows a double and makes the whole file unreadable, which is why its valid J is
    // not taken either.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"bindings": {"Jump": {"label": )" + deep + R"(}, "Interact": {"keys": ["G"]}}})", "label must be text"},
        {R"({"bindings": {"Jump": {"keys": [)" + deep + R"(]}, "Interact": {"keys": ["G"]}}})", "unknown name a list in keys"},
        {R"({"bindings": {"Jump": {"gamepadAxis": )" + deep + R"(}, "Interact": {"keys": ["G"]}}})", "unknown gamepadAxis a list"},
        {R"({"bindings": {"Jump": {"keys": [")" + longName + R"("]}, "Interact": {"keys": ["G"]}}})", "kkk...\" in keys"},
        {R"({"bindings": {"Jump": {"deadZone": 1e300, "gravity": -1e300}, "Interact": {"keys": ["G"]}}})", "deadZone out of range: 1e+300"},
        {R"({"bindings": {"Jump": {"keys": ["J"], "sensitivity": 1e400}}})", "unreadable, keeping the defaults"},
        {"{\"bindings\": {\"Jump\": {\"keys\": [\"\xff\xfe\"]}}}", "unreadable, keeping the defaults"},
        {"\xff\xfe{\0\"\0b\0", "unreadable, keeping the defaults"},
    };
    for (const auto& [text, warning] : cases)
    {
        LogCapture log;
        InputBindings b = InputBindings::Defaults();
        b.ApplyJson(text, "input.json");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, warning)) << warning;
        // The 100000-character name must be shortened before it is logged; the limit holds for
        // each captured line, not just the expected one.
        for (const auto& line : log.Lines()) EXPECT_LT(line.text.size(), 300u) << warning;
        EXPECT_EQ(b.Find("Jump")->positive, std::vector{KeyCode::Space}) << warning;
        EXPECT_EQ(b.Find("Jump")->deadZone, InputBindings::Defaults().Find("Jump")->deadZone) << warning;
        // Files that cannot be parsed have no good entry to look for, so the check runs where the
        // text binds G.
        if (text.find("\"G\"") != std::string::npos)
        {
            EXPECT_EQ(b.Find("Interact")->positive, std::vector{KeyCode::G}) << "the good entry still applies";
        }
    }
}

TEST(InputSettings, HelpListsEachActionOnceAndFollowsRemapping)
{
    World w;
    const auto help = Input::Help();
    // Returns the first match, so a repeated action would go unseen here; the count of Move below
    // covers that.
    auto line = [&](const std::string& action) {
        for (const auto& l : help)
            if (l.action == action) return l.keyboard + " | " + l.gamepad;
        return std::string("missing");
    };
    EXPECT_EQ(line("Move"), "A, D, S, W, Up, Down, Left, Right | Left Stick");
    EXPECT_EQ(line("Look"), "Mouse | Right Stick");
    EXPECT_EQ(line("Attack"), "K, Left Click | X");
    EXPECT_EQ(line("Fly up"), "R, Page Up | RT");
    EXPECT_EQ(line("Ability 3"), "3 | D-Pad Down");
    EXPECT_EQ(std::count_if(help.begin(), help.end(), [](const auto& l) { return l.action == "Move"; }), 1);

    // The table is copied, changed and set back, and the help is then asked for anew. Return
    // prints as Enter, and the pad button A stays because the entry names keys alone.
    InputBindings b = Input::Bindings();
    b.ApplyJson(R"({"bindings": {"Jump": {"keys": ["Return"]}}})", "test");
    Input::SetBindings(b);
    EXPECT_THAT(Input::HelpText(), HasSubstr("Jump: Enter | A\n"));
}

// What the settings panel writes is what the next start reads: remapped keys and buttons, an
// inverted look axis and a name of the player's own come back exactly, and an unchanged table
// writes no entries.
TEST(InputSettings, SavedChangesComeBackThroughTheSettingsFile)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/input.json";
    const InputBindings defaults = InputBindings::Defaults();
    EXPECT_THAT(defaults.ToJson(defaults), HasSubstr("\"bindings\": {}"));

    InputBindings changed = defaults;
    InputBinding jump = *changed.Find("Jump");
    jump.positive = {KeyCode::J};
    jump.gamepadPositive = {GamepadButton::B};
    changed.Set(jump);
    InputBinding look = *changed.Find("Mouse Y");
    look.invert = true;
    changed.Set(look);
    InputBinding move = *changed.Find("Horizontal");
    move.negative = {KeyCode::Q};
    changed.Set(move);
    InputBinding taunt;
    taunt.name = "Taunt";
    taunt.label = "Taunt";
    taunt.positive = {KeyCode::T};
    changed.Set(taunt);
    ASSERT_TRUE(changed.SaveFile(path, defaults));

    // Starts from new defaults, as the next run would, so the changes can come from the file
    // alone.
    InputBindings read = InputBindings::Defaults();
    ASSERT_TRUE(read.ApplyFile(path));
    // ToJson writes the differences from the table it is given, so an empty list here means
    // nothing was lost or added on the way.
    EXPECT_THAT(read.ToJson(changed), HasSubstr("\"bindings\": {}")) << read.ToJson(changed);
    EXPECT_EQ(read.Find("Jump")->positive, std::vector<KeyCode>{KeyCode::J});
    EXPECT_TRUE(read.Find("Mouse Y")->invert);
    EXPECT_EQ(read.Find("Horizontal")->positive, defaults.Find("Horizontal")->positive) << "only what changed";
    std::filesystem::remove_all(dir);
}
