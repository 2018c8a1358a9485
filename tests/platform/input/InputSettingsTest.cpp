#include "tests/support/World.h"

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
        world.emplace(World::Settings{0.02f, 1, dir});
        Input::Bindings(); // input starts, reading the file
    }
    ~SettingsWorld()
    {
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
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.2f, 1e-5);

    Input::Feed(InputEvent::Key(KeyCode::J, false));
    w.RunFrames(1);
    // Space no longer jumps.
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST(InputSettings, FaultyEntriesAreSkippedWithAWarningAndTheRestApplies)
{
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
    EXPECT_TRUE(w.Log().Contains(LogLevel::Error, "unreadable, keeping the defaults"));
    Input::Feed(InputEvent::Key(KeyCode::Space, true));
    w.RunFrames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

TEST(InputSettings, HelpListsEachActionOnceAndFollowsRemapping)
{
    World w;
    const auto help = Input::Help();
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

    InputBindings b = Input::Bindings();
    b.ApplyJson(R"({"bindings": {"Jump": {"keys": ["Return"]}}})", "test");
    Input::SetBindings(b);
    EXPECT_THAT(Input::HelpText(), HasSubstr("Jump: Enter | A\n"));
}
