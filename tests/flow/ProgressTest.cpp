/*
 * Covers saved progress and the coin balance, both kept in preferences, together with the labels
 * and the panel that show the balance. Progress tests write an index, call the DataManager and
 * read the index back. Coin tests use Economy::Build and CoinLabel to assemble a manager with a
 * panel and labels inside a scene, then check the stored number and the label texts. The last test
 * follows a label's registration through additive and single scene loads, with a manager that
 * outlives them.
 */
#include "support/World.h"

#include "flow/CoinsText.h"
#include "flow/DataManager.h"
#include "flow/EconmyManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Prefs.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform;
using namespace platform::test;
using game::DataManager;
using game::EconmyManager;

namespace
{
TEST(DataManager, AFreshInstallHasNoSavedGameUntilANewGame)
{
    World w;
    EXPECT_FALSE(DataManager::Continue());
    EXPECT_EQ(DataManager::CurrentQuestIndex(), 0);
    EXPECT_EQ(DataManager::CurrentSceneIndex(), 0);
    EXPECT_EQ(DataManager::CurrentSelectedCharacterIndex(), 0);

    DataManager::NewGame();
    EXPECT_TRUE(DataManager::Continue());
    EXPECT_EQ(DataManager::CurrentQuestIndex(), 0);

    // Gives the second new game a nonzero index to overwrite.
    DataManager::SetCurrentQuestIndex(3);
    DataManager::NewGame();
    // The fallback of -1 tells a stored 0 from a missing key, which CurrentQuestIndex alone would
    // not show.
    EXPECT_EQ(Prefs::GetInt("CurrentQuest", -1), 0) << "a new game restarts at quest 0";
}

TEST(DataManager, TheQuestIndexCyclesThroughFiveQuests)
{
    World w;
    // The last quest, 4, wraps to 0. An out-of-range 7 also goes to 0, so the result is not a
    // plain remainder, which would give 8 % 5 = 3.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {7, 0}};
    for (const auto& [from, to] : cases)
    {
        DataManager::SetCurrentQuestIndex(from);
        DataManager::NextQuestCheck();
        EXPECT_EQ(DataManager::CurrentQuestIndex(), to) << "from " << from;
    }
}

TEST(DataManager, AQuestIndexOutsideTheQuestListPlaysTheFirstQuestAndStaysStored)
{
    World w;
    // Covers one past the end, a negative value, a distant value and the largest int, where adding
    // 1 would overflow.
    for (const int stored : {5, -1, 100, std::numeric_limits<int>::max()})
    {
        // Emptied for each value so that the count of 1 belongs to this value, although the index
        // is read twice below.
        w.Log().Clear();
        Prefs::SetInt(DataManager::kCurrentQuest, stored);
        EXPECT_EQ(DataManager::CurrentQuestIndex(), 0) << stored;
        EXPECT_EQ(DataManager::CurrentQuestIndex(), 0) << stored;
        EXPECT_EQ(w.Log().Count("the saved quest index " + std::to_string(stored) + " is outside 0..4"), 1u)
            << "warned once";
        EXPECT_EQ(Prefs::GetInt(DataManager::kCurrentQuest), stored) << "the stored value stays";
    }
}

struct Economy
{
    EconmyManager* manager = nullptr;
    GameObject* panel = nullptr;

    // Builds a manager with its panel as a child, so keeping the manager's object across scenes
    // keeps the panel too. It is called from a scene builder, which makes the objects part of that
    // scene.
    static Economy Build()
    {
        Economy e;
        auto& go = GameObject::Create("Economy");
        e.manager = &go.AddComponent<EconmyManager>();
        e.panel = &GameObject::Create("NotEnoughCoinsPanel", go.transform());
        // Hidden at first, so that a shortage turning it on can be observed.
        e.panel->SetActive(false);
        e.manager->NotEnoughCoinsPanel = e.panel;
        return e;
    }
};

// Creates a text with the coin component on the same object, and returns the text because that is
// where the balance appears.
Text& CoinLabel(const std::string& name)
{
    auto& label = GameObject::Create(name).AddComponent<Text>();
    label.gameObject().AddComponent<game::CoinsText>();
    return label;
}

TEST(EconmyManager, AssigningCoinsAddsAndRewritesEveryLabel)
{
    World w;
    Prefs::SetInt("Coins", 5);
    Economy economy;
    Text *a = nullptr, *b = nullptr, *c = nullptr;
    w.LoadScene("Menu",
                [&]
                {
                    economy = Economy::Build();
                    a = &CoinLabel("a");
                    b = &CoinLabel("b");
                    c = &CoinLabel("c");
                });
    w.RunFrames(1);
    EXPECT_EQ(a->text, "5") << "a new label refreshes the labels at once";
    ASSERT_EQ(economy.manager->m_CoinsText.size(), 3u);

    // Despite the setter's name, the amount is added to the balance: 5 + 10 = 15.
    economy.manager->SetCoins(10);
    EXPECT_EQ(economy.manager->Coins(), 15);
    for (Text* t : {a, b, c})
        EXPECT_EQ(t->text, "15");

    economy.manager->SetCoins(0);
    EXPECT_EQ(Prefs::GetInt("Coins"), 15) << "0 only refreshes";

    // The reward adds 150 to the 15 already held.
    economy.manager->RewardedCoins();
    EXPECT_EQ(economy.manager->Coins(), 165) << "granted at once, with no ad service present";
    EXPECT_EQ(c->text, "165");
}

TEST(EconmyManager, TheBalanceSaturatesInsteadOfWrapping)
{
    World w;
    // Only 100 below the limit, so a reward of 150 would pass it by 50 if added as plain int. The
    // balance must stop at the maximum.
    Prefs::SetInt("Coins", std::numeric_limits<int>::max() - 100);
    Economy economy;
    w.LoadScene("Menu", [&] { economy = Economy::Build(); });
    economy.manager->SetCoins(EconmyManager::kRewardedCoins);
    EXPECT_EQ(economy.manager->Coins(), std::numeric_limits<int>::max());
}

TEST(EconmyManager, HasCoinsShowsThePanelOnlyWhenShort)
{
    World w;
    Economy economy;
    w.LoadScene("Shop", [&] { economy = Economy::Build(); });
    // A balance equal to the price is enough. One coin less, below, is the first amount that
    // counts as short.
    Prefs::SetInt("Coins", 100);
    EXPECT_TRUE(economy.manager->HasCoins(100));
    EXPECT_FALSE(economy.panel->ActiveSelf()) << "left as it was";

    Prefs::SetInt("Coins", 99);
    EXPECT_FALSE(economy.manager->HasCoins(100));
    EXPECT_TRUE(economy.panel->ActiveSelf());
}

TEST(CoinsText, ALabelLeavesTheListWhenASingleLoadReplacesItsScene)
{
    World w;
    Economy economy;
    w.LoadScene("Boot",
                [&]
                {
                    economy = Economy::Build();
                    // Keeps the manager and its list of labels through the single loads below, so
                    // the list must shrink by the label's own action.
                    DontDestroyOnLoad(economy.manager->gameObject());
                });
    w.LoadScene("Menu", [&] { CoinLabel("Balance"); });
    w.RunFrames(1);
    ASSERT_EQ(economy.manager->m_CoinsText.size(), 1u);

    // An additive scene made active leaves the label registered.
    SceneManager::Register("Extra", 50, [] {});
    // An additive load keeps Menu and its label. The change of active scene is what the label
    // reacts to, and it writes both scene names to the log.
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("Extra"));
    EXPECT_TRUE(w.Log().Contains(LogLevel::Info, "Scenes: Menu, Extra"));
    EXPECT_EQ(economy.manager->m_CoinsText.size(), 1u);

    SceneManager::Register("GamePlay", 51, [] {});
    // A single load destroys Menu, so the label is told of a previous scene that no longer has its
    // name, logged as "Replaced", and takes itself off the list.
    SceneManager::LoadSceneAsync("GamePlay");
    w.RunFrames(2);
    EXPECT_TRUE(w.Log().Contains(LogLevel::Info, "Scenes: Replaced, GamePlay"));
    EXPECT_TRUE(economy.manager->m_CoinsText.empty());

    w.Log().Clear();
    // Another scene change with the label gone. A handler still registered would write a new
    // "Scenes: " line to the cleared log.
    SceneManager::LoadSceneAsync("Extra");
    w.RunFrames(2);
    EXPECT_FALSE(w.Log().Contains("Scenes: ")) << "it no longer listens";
}
} // namespace
