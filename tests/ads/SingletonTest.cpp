/*
 * Exercises the ads Singleton's Instance() in the situations it can meet: no object in the scene,
 * one, two, one already destroyed, and a call made while the object is still being created. Most
 * tests load a small scene, clear the log and then compare the returned pointer, the log lines and
 * the number of objects found. The last test checks which AppstoreHandler calls write to the log.
 */
#include "support/World.h"

#include "ads/AppstoreHandler.h"
#include "ads/Singleton.h"
#include "platform/runtime/Engine.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

// The quitting guard is never cleared, so each test uses its own service type.
namespace adstest
{
// Deriving from Singleton<Created> gives this type its own instantiation of the template, with
// static state separate from that of the types below.
struct Created : TovikAds::Singleton<Created>
{
};
struct Found : TovikAds::Singleton<Found>
{
};
struct Doubled : TovikAds::Singleton<Doubled>
{
};
struct Quitting : TovikAds::Singleton<Quitting>
{
};
// Reads its own accessor while being created.
struct Reentrant : TovikAds::Singleton<Reentrant>
{
    Reentrant* seen = nullptr;
    // Runs inside the outer Instance() call that is creating this object, so the accessor is
    // entered a second time before the first call has returned.
    void Awake() override { seen = Instance(); }
};
} // namespace adstest

TEST(AdsSingleton, FirstAccessCreatesAKeepAliveObjectAndLaterAccessesAreSilent)
{
    World w;
    w.LoadScene("A", [] {});
    // Drops whatever the scene load wrote, so that the checks see only the lines of the access
    // itself.
    w.Log().Clear();
    adstest::Created* made = adstest::Created::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().Name(), "~adstest::Created");
    EXPECT_TRUE(w.Log().Contains(LogLevel::Info, "[Singleton] An instance of adstest::Created is needed in the scene, so "
                                                 "'~adstest::Created (GameObject)' was created with DontDestroyOnLoad."));

    w.Log().Clear();
    EXPECT_EQ(adstest::Created::Instance(), made);
    EXPECT_TRUE(w.Log().Lines().empty());

    w.LoadScene("B", [] {});
    EXPECT_EQ(adstest::Created::Instance(), made) << "survives a single-mode load";
    EXPECT_EQ(FindObjectsOfType<adstest::Created>().size(), 1u);
}

TEST(AdsSingleton, UsesAnInstanceAlreadyInTheScene)
{
    World w;
    adstest::Found* placed = nullptr;
    w.LoadScene("A", [&] { placed = &GameObject::Create("Ads").AddComponent<adstest::Found>(); });
    w.Log().Clear();
    EXPECT_EQ(adstest::Found::Instance(), placed);
    EXPECT_TRUE(w.Log().Contains(LogLevel::Info, "[Singleton] Using instance already created: Ads"));
}

TEST(AdsSingleton, TwoInTheSceneReportAnErrorAndKeepTheFirst)
{
    World w;
    adstest::Doubled* first = nullptr;
    w.LoadScene("A", [&] {
        // Creation order matters: "one" is made first and is the instance that Instance() must
        // return.
        first = &GameObject::Create("one").AddComponent<adstest::Doubled>();
        GameObject::Create("two").AddComponent<adstest::Doubled>();
    });
    EXPECT_EQ(adstest::Doubled::Instance(), first);
    EXPECT_TRUE(w.Log().Contains(LogLevel::Error, "[Singleton] Something went really wrong  - there should never be "
                                                  "more than 1 singleton! Reopenning the scene might fix it."));
    EXPECT_EQ(FindObjectsOfType<adstest::Doubled>().size(), 2u) << "nothing is created or removed";
}

TEST(AdsSingleton, OnceAnInstanceIsDestroyedEveryAccessReturnsNothingWithAWarning)
{
    World w;
    adstest::Quitting* only = nullptr;
    w.LoadScene("A", [&] { only = &GameObject::Create("q").AddComponent<adstest::Quitting>(); });
    // Instance() has not been called before this point, so the guard has to be set by the
    // destruction itself and not by an earlier access. The frame that follows lets the destruction
    // complete.
    Destroy(only->gameObject());
    w.RunFrames(1);
    w.Log().Clear();
    // Two accesses have to give two warnings: the message is repeated and not limited to the first
    // call.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(adstest::Quitting::Instance(), nullptr);
    EXPECT_EQ(w.Log().Count("[Singleton] Instance 'adstest::Quitting' already destroyed on application quit. "
                            "Won't create again - returning null."),
              2u);
    EXPECT_TRUE(FindObjectsOfType<adstest::Quitting>().empty()) << "and never creates a new one";
}

TEST(AdsSingleton, AnInstanceReadingItsOwnAccessorWhileCreatedDoesNotDeadlock)
{
    World w;
    w.LoadScene("A", [] {});
    adstest::Reentrant* made = adstest::Reentrant::Instance();
    ASSERT_NE(made, nullptr);
    // The inner call must return the object under construction. A null would mean it was not yet
    // registered, and a second object would break the count below.
    EXPECT_EQ(made->seen, made);
    EXPECT_EQ(FindObjectsOfType<adstest::Reentrant>().size(), 1u);
}

TEST(AppstoreHandler, WritesItsLinesOnlyWhereItSays)
{
    World w;
    TovikAds::AppstoreHandler* handler = nullptr;
    w.LoadScene("A", [&] { handler = &GameObject::Create("store").AddComponent<TovikAds::AppstoreHandler>(); });
    w.Log().Clear();
    handler->openAppInStore("com.example.game");
    EXPECT_TRUE(w.Log().Lines().empty()) << "outside the editor it does nothing";
    // The log is not cleared in between, so a size of 1 also confirms that openAppInStore added
    // nothing.
    handler->appstoreClosed();
    ASSERT_EQ(w.Log().Lines().size(), 1u);
    EXPECT_EQ(w.Log().Lines()[0].text, "AppstoreHandler:: Appstore closed.");
}
