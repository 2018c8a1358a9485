/*
 * Follows the consent flow from ShowGDPR or ShowPolicy to the start of the networks. The game is
 * frozen while the form is open, and the tests watch the time scale, the form and the number of
 * initialisations as frames run. The sandbox profile decides whether the form answers itself and
 * whether the update fails, so it is set before the call it should affect.
 */
#include "tests/ads/AdsFixture.h"

#include "platform/runtime/Time.h"
#include "platform/vendor/SandboxConsent.h"

#include <gtest/gtest.h>

using namespace adstest;
using platform::vendor::AdSandbox;
using platform::vendor::SandboxConsent;

namespace
{
GDPRManager& Consent()
{
    return *GDPRManager::Instance();
}

int Inits()
{
    return AdsWorld::Network("A").Initializations();
}
} // namespace

TEST(GDPRManager, AFirstRunInTheRegionFreezesTheGameUntilTheFormIsAnswered)
{
    AdsWorld world;
    // The form would otherwise answer itself, and the frozen state could not be observed.
    AdSandbox::Get().Profile().autoClose = false;
    Consent().ShowGDPR();
    world.w.RunFor(3);
    ASSERT_TRUE(SandboxConsent::Get().FormOpen());
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Inits(), 0) << "no network starts before consent";

    world.ads->LoadAd();
    EXPECT_EQ(platform::Time::TimeScale(), 1.0f) << "a reload during consent restores the time scale";
}

TEST(GDPRManager, EveryOutcomeRestoresTheTimeScaleAndInitialisesOnce)
{
    struct Case
    {
        const char* name;
        bool disabled;
        bool updateError;
        const char* logged;
    };
    const Case cases[] = {
        {"answered form", false, false, nullptr},
        {"update error", false, true, "Consent information update failed"},
        {"ads disabled: no form", true, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        AdSandbox::Get().Profile().consentUpdateError = c.updateError;
        world.ads->Disable = c.disabled;
        Consent().ShowGDPR();
        if (c.disabled)
        {
            // No frames have run yet, so with ads disabled both the unfreezing and the
            // initialisation happen inside ShowGDPR.
            EXPECT_EQ(platform::Time::TimeScale(), 1.0f) << "the pause lasts no longer than the call";
            EXPECT_EQ(Inits(), 1);
        }
        world.w.RunFor(5);
        EXPECT_FALSE(SandboxConsent::Get().FormOpen());
        EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
        EXPECT_EQ(Inits(), 1);
        if (c.logged)
        {
            EXPECT_TRUE(world.w.Log().Contains(c.logged));
        }
    }
}

TEST(GDPRManager, AStoredChoiceSkipsTheFormAndDismissingPrivacyOptionsInitialisesAgain)
{
    const std::string dir = platform::test::MakeTempDir();
    AdsWorld::Options o;
    // The inner scope ends the first run before the second world opens the same data folder.
    o.dataDir = dir;
    {
        AdsWorld first(o);
        Consent().ShowGDPR();
        first.w.RunFor(5);
        ASSERT_TRUE(Consent().CanRequestAds());
    }
    AdsWorld world(o);
    // A form that did open would now stay open, so the check below could not miss it.
    AdSandbox::Get().Profile().autoClose = false;
    Consent().ShowGDPR();
    world.w.RunFor(1);
    EXPECT_FALSE(SandboxConsent::Get().FormOpen()) << "the choice of the first run is kept";
    EXPECT_EQ(Inits(), 1);

    AdSandbox::Get().Profile().autoClose = true;
    Consent().ShowPolicy();
    // One second is enough for the form to open but not for it to answer itself, which happens
    // within the next three.
    world.w.RunFor(1);
    EXPECT_TRUE(SandboxConsent::Get().FormOpen());
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
    world.w.RunFor(3);
    EXPECT_FALSE(SandboxConsent::Get().FormOpen());
    EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Inits(), 2) << "the networks start again after the form";
}
