/*
 * Checks which component Service::Instance() answers with when several exist, when one is
 * destroyed or inactive, and when the scene changes. Each test builds its own World, creates
 * objects in a scene callback that stores pointers to them, and compares Instance() with those
 * pointers. A read can itself register what it finds, so the place of an Instance() call in a test
 * is part of what is tested.
 */
#include "support/World.h"

#include "core/Singleton.h"
#include "platform/runtime/Engine.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
struct Service : game::Singleton<Service>
{
    int updates = 0;
    void Update() override { ++updates; }
};

// Reads the service from its own Awake, before the service has woken.
struct EarlyReader : Component
{
    Service* seen = nullptr;
    void Awake() override { seen = Service::Instance(); }
};

TEST(Singleton, TheFirstCreatedIsRegisteredAndADuplicateKeepsWorkingUnseen)
{
    World w;
    Service *first = nullptr, *second = nullptr;
    w.LoadScene("A", [&] {
        first = &GameObject::Create("first").AddComponent<Service>();
        second = &GameObject::Create("second").AddComponent<Service>();
    });
    w.RunFrames(3);
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(second->updates, 3) << "the duplicate is neither destroyed nor stopped";
    EXPECT_NE(GameObject::Find("second"), nullptr);

    Destroy(first->gameObject());
    w.RunFrames(1);
    EXPECT_EQ(Service::Instance(), second) << "an emptied slot searches again";
}

TEST(Singleton, AnEarlyReadRegistersWhatTheSearchFinds)
{
    World w;
    EarlyReader* reader = nullptr;
    GameObject* inactive = nullptr;
    Service* a = nullptr;
    // Objects are created in the order the search should meet them. The reader's Awake can see
    // `a`, created after it, because waking waits until the callback has built the scene.
    w.LoadScene("A", [&] {
        reader = &GameObject::Create("reader").AddComponent<EarlyReader>();
        inactive = &GameObject::Create("inactive");
        inactive->AddComponent<Service>();
        inactive->SetActive(false);
        a = &GameObject::Create("a").AddComponent<Service>();
        GameObject::Create("b").AddComponent<Service>();
    });
    EXPECT_EQ(reader->seen, a) << "first active one, found before its own Awake";
    EXPECT_EQ(Service::Instance(), a);
    inactive->SetActive(true); // its Awake runs now and must leave the live registration alone
    EXPECT_EQ(Service::Instance(), a);
}

TEST(Singleton, InactiveHoldersAreNotFound)
{
    World w;
    w.LoadScene("A", [] {
        GameObject& g = GameObject::Create("off");
        g.SetActive(false);
        // Added after the object is switched off, unlike the inactive service in the test above.
        g.AddComponent<Service>();
    });
    EXPECT_EQ(Service::Instance(), nullptr);
}

TEST(Singleton, ASingleSceneChangeHandsTheSlotToTheNewScenesService)
{
    World w;
    Service *old = nullptr, *next = nullptr;
    w.LoadScene("Old", [&] { old = &GameObject::Create("old").AddComponent<Service>(); });
    EXPECT_EQ(Service::Instance(), old);
    SceneManager::Register("Next", 5, [&] { next = &GameObject::Create("next").AddComponent<Service>(); });
    SceneManager::LoadSceneAsync("Next");
    // The asynchronous load finishes during these frames, not at the call, so `next` is still null
    // before them.
    w.RunFrames(2);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Service::Instance(), next);
}
} // namespace
