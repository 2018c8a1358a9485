/*
 * Checks how the character service picks, spawns and offers heroes. A saved selection is written
 * to the preferences, the gameplay services are loaded, and the tests then call the manager or
 * raise its spawn event directly. The hero that results is read back through the shared player
 * variable, and the offer buttons through the manager's own list. No frames are run by hand, so
 * the tests rely on each call having finished its work when it returns.
 */
#include "support/World.h"

#include "content/hero/HeroAssets.h"
#include "content/hero/HeroContent.h"
#include "core/CharacterDataList.h"
#include "core/TransformVar.h"
#include "flow/CharacterManager.h"
#include "flow/CharacterSelectionButton.h"
#include "core/EventManager.h"
#include "flow/GameManager.h"
#include "player/CharacterController.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;
using namespace game;

namespace
{
/// The gameplay services with the shipped heroes; the start-up sequence is kept from running so
/// only the character service spawns.
struct Fixture
{
    World w;
    Ref<CharacterManager> manager;
    explicit Fixture(int savedSelection = -1)
    {
        // Stored before the scene loads, so the services find it from their first moment. The
        // default of -1 stores nothing and stands for a fresh install.
        if (savedSelection >= 0) Prefs::SetInt("SelectedCharacter", savedSelection);
        content::RegisterHeroContent();
        w.LoadScene("GamePlay", [] { content::AddGameplayServices(); });
        // Switched off before a frame is run, while the start-up sequence has not yet spawned a
        // hero of its own.
        GameObject::Find("GameManager")->SetActive(false);
        manager = CharacterManager::Instance();
    }
    // Gives an empty name while no hero is set, so a comparison with a real hero's name fails
    // instead of crashing.
    std::string SpawnedHero() const
    {
        Transform* hero = content::hero::PlayerVariable()->Value();
        return hero ? hero->gameObject().Name() : std::string();
    }
    // Null counts as hidden. ActiveSelf is the object's own switch, so a hidden parent does not
    // make its children count as hidden here.
    static bool Shown(const Ref<Transform>& t) { return t && t->gameObject().ActiveSelf(); }
    template <class T>
    static bool Shown(const Ref<T>& c)
    {
        return c && c->gameObject().ActiveSelf();
    }
};
} // namespace

TEST(CharacterManager, ShipsThreeHeroesWithTheFirstAsTheOnlyDefault)
{
    const auto list = content::hero::Characters();
    ASSERT_GE(list->Count(), 3);
    for (int i = 0; i < list->Count(); ++i)
    {
        const CharacterData d = list->Item_Get(i);
        EXPECT_EQ(d.Index, i);
        // True for index 0 and false for the rest, which makes the first hero the one that needs
        // no unlock key.
        EXPECT_EQ(d.DefaultCharacter, i == 0);
        EXPECT_FALSE(d.m_Name().empty());
        EXPECT_EQ(d.UnlockPref(), "CharacterUnlock" + d.m_Name());
        EXPECT_NE(d.m_Sprite, nullptr);
    }
}

TEST(CharacterManager, SpawnsTheSavedSelectionAtTheOriginWrappingAroundTheList)
{
    const auto list = content::hero::Characters();
    struct Case
    {
        int saved; // -1: fresh install
        int spawned;
    };
    // The last case goes past the end: with three heroes the saved value is 4, and 4 modulo 3
    // gives hero 1. Taking the value from Count keeps the case valid when heroes are added.
    for (const Case& c : {Case{-1, 0}, Case{1, 1}, Case{2, 2}, Case{list->Count() + 1, 1}})
    {
        SCOPED_TRACE(c.saved);
        Fixture f(c.saved);
        int spawnedEvents = 0;
        // Listens as a component, so the subscription ends when the object is disabled or
        // destroyed and does not carry over into the next case's world.
        struct Counter : Component
        {
            int* count = nullptr;
            void OnEnable() override { EventManager::OnCharacterSpawned.Add(this, &Counter::Hear); }
            void OnDisable() override { EventManager::OnCharacterSpawned.Remove(this, &Counter::Hear); }
            void Hear() { ++*count; }
        };
        // The pointer is filled in after AddComponent has returned, so the event must not be
        // raised before this line is done.
        GameObject::Create("Counter").AddComponent<Counter>().count = &spawnedEvents;

        EventManager::SpawnSelectedCharacterInvoke();
        EXPECT_EQ(f.SpawnedHero(), list->Item_Get(c.spawned).m_Name());
        EXPECT_EQ(content::hero::PlayerVariable()->Value()->Position(), Vector3(0));
        EXPECT_EQ(spawnedEvents, 1);
    }
}

TEST(CharacterManager, ButtonsOfferEveryOtherCharacterWithLockPriceAndBadges)
{
    struct Case
    {
        int saved;
        std::vector<int> offered;
    };
    // The offered indices keep the list's order with the selected hero left out.
    for (const Case& c : {Case{0, {1, 2}}, Case{1, {0, 2}}})
    {
        SCOPED_TRACE(c.saved);
        Fixture f(c.saved);
        f.manager->SpawnButtons();
        ASSERT_EQ(f.manager->m_SpawnedButtons.size(), c.offered.size());
        for (size_t i = 0; i < c.offered.size(); ++i)
        {
            const CharacterSelectionButton& b = *f.manager->m_SpawnedButtons[i];
            const CharacterData expected = f.manager->m_Characters->Item_Get(c.offered[i]);
            EXPECT_EQ(b.m_CharacterData.Index, c.offered[i]);
            EXPECT_EQ(b.transform().Parent(), f.manager->ButtonContainer.Get());
            // No unlock key is stored in this test, so being a default is the sole reason for a
            // hero to be open. In the second case hero 0 is offered without a lock and hero 2 with
            // one.
            const bool locked = !expected.DefaultCharacter;
            EXPECT_EQ(Fixture::Shown(b.Lock), locked);
            EXPECT_EQ(Fixture::Shown(b.Cost), locked);
            EXPECT_EQ(b.m_CostText->text, std::to_string(expected.Cost));
            EXPECT_EQ(b.CharacterImage->sprite, expected.m_Sprite);
            EXPECT_EQ(Fixture::Shown(b.CharacterIsNew), expected.IsNew);
            EXPECT_TRUE(Fixture::Shown(b.CharacterTryNow));
        }
    }
}

TEST(CharacterManager, AStoredUnlockKeyUnlocksACharacterThatIsNoDefault)
{
    Fixture f;
    const CharacterData nova = f.manager->m_Characters->Item_Get(1);
    ASSERT_FALSE(nova.DefaultCharacter);
    EXPECT_FALSE(nova.Unlock());
    Prefs::SetInt(nova.UnlockPref(), 1);
    // The same copy now answers differently, so Unlock reads the preferences at the time of the
    // call.
    EXPECT_TRUE(nova.Unlock());
    f.manager->SpawnButtons();
    // Hero 0 is selected and left out, so button 0 belongs to hero 1.
    EXPECT_FALSE(Fixture::Shown(f.manager->m_SpawnedButtons[0]->Lock));
}

TEST(CharacterManager, PopUpSlowsTheGameAndEitherAnswerSpawnsOneHero)
{
    struct Case
    {
        const char* name;
        bool pick; // pick character 2 by its button, else decline
        int spawned;
    };
    for (const Case& c : {Case{"no thanks", false, 0}, Case{"try a character", true, 2}})
    {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.manager->SpawnButtons();
        f.manager->RewardedCharacterPopUpOpen();
        EXPECT_TRUE(Fixture::Shown(f.manager->PopPanel));
        // Nearly stopped but not zero, so scaled time still creeps forward.
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0001f);

        // With hero 0 left out, button 1 stands for hero 2.
        if (c.pick)
            f.manager->m_SpawnedButtons[1]->GetComponent<Button>()->onClick.Invoke();
        else
            f.manager->NoThanks();
        EXPECT_FALSE(Fixture::Shown(f.manager->PopPanel));
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
        EXPECT_EQ(f.SpawnedHero(), f.manager->m_Characters->Item_Get(c.spawned).m_Name());
        // A second controller would mean that the answer spawned another hero beside the first.
        EXPECT_EQ(FindObjectsOfType<CharacterController>().size(), 1u);
        EXPECT_EQ(Prefs::GetInt("SelectedCharacter"), 0) << "a try stores nothing";
    }
}
