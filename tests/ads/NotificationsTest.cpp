/*
 * Checks the reminder that calls a player back: losing focus schedules one local notification, and
 * gaining focus cancels what is pending. The Reminders fixture builds a small scene with the
 * controller and the reminder on one object, then runs two frames. Tests flip the process-wide
 * focus, advance simulated time and read the pending list and the toast state from
 * LocalNotifications. Pending notifications outlive a run through its data directory, which the
 * test with two runs relies on.
 */
#include "ads/AppNotification.h"
#include "ads/NotificationController.h"
#include "support/World.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/vendor/LocalNotifications.h"
#include "platform/vendor/NotificationChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace TovikAds;
using platform::Application::SetFocused;
using platform::vendor::LocalNotifications;

namespace
{
const std::vector<std::string> kTexts = {"Come back, hero!", "The city needs you.", "Fires downtown."};

// The package's object as the app carries it: the controller and the reminder on one object.
struct Reminders
{
    struct Options
    {
        bool controller = true;
        bool reminder = true;
        // May also be null, which stands for a reminder with no text asset assigned.
        std::shared_ptr<AppNotifications> texts = std::make_shared<AppNotifications>(AppNotifications{kTexts});
        std::string dataDir;
        /// Long frames let a test cover hours.
        float frameTime = 0.02f;
    };

    // Focus is the process's: it comes back only once the run is over, so a run can end in the background.
    struct FocusBack
    {
        ~FocusBack() { SetFocused(true); }
    } focusBack;
    // Declared after focusBack so that it is destroyed first, members being destroyed in reverse
    // order. Swapped, focus would return while the reminder still exists, and its focus gain would
    // cancel what a background run had left pending.
    platform::test::World w;
    platform::Ref<AppNotification> reminder;
    platform::Ref<NotificationController> controller;

    Reminders() : Reminders(Options{}) {}
    explicit Reminders(Options o) : w(platform::test::World::Settings{o.frameTime, 1, o.dataDir})
    {
        SetFocused(true);
        w.LoadScene("Ads", [this, o] {
            auto& holder = platform::GameObject::Create("NotificationController");
            if (o.controller)
            {
                controller = holder.AddComponent<NotificationController>();
                // The prefab is assigned only after AddComponent has returned, so the controller
                // cannot use it any earlier than that.
                controller->NotificationsPrefab = std::make_shared<platform::Template<platform::vendor::NotificationChannel>>(
                    "NotificationsManager", []() -> platform::vendor::NotificationChannel& {
                        return platform::GameObject::Create("NotificationsManager")
                            .AddComponent<platform::vendor::NotificationChannel>();
                    });
            }
            if (o.reminder)
            {
                reminder = holder.AddComponent<AppNotification>();
                reminder->messeges = o.texts;
            }
        });
        // Lets the components finish their first-frame work before a test changes the focus.
        w.RunFrames(2);
    }

    static std::vector<LocalNotifications::Notification> Pending() { return LocalNotifications::Get().Pending(); }
};
} // namespace

TEST(Reminders, AnEmptyListSchedulesNothing)
{
    for (const bool noAsset : {false, true})
    {
        SCOPED_TRACE(noAsset ? "no asset" : "empty list");
        Reminders::Options o;
        o.texts = noAsset ? nullptr : std::make_shared<AppNotifications>();
        Reminders r(o);
        SetFocused(false);
        r.w.RunFrames(2);
        EXPECT_TRUE(Reminders::Pending().empty());
    }
}

TEST(Reminders, EachFocusLossSchedulesOneThreeHoursOnAndEachGainCancelsAll)
{
    Reminders r;
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        SetFocused(false);
        // Read right at the loss, before any frame runs, so the due time can be checked as 180 *
        // 60 = 10800 s from this moment and not from the end of the 30 s run.
        const double lostAt = LocalNotifications::Get().Now();
        r.w.RunFor(30);
        const auto pending = Reminders::Pending();
        ASSERT_EQ(pending.size(), 1u) << "one reminder per loss, kept while the game is away";
        EXPECT_EQ(pending[0].title, platform::Application::ProductName());
        EXPECT_EQ(pending[0].text, r.reminder->messege);
        // These two are ASSERTs because the index is used as a subscript into kTexts just below.
        ASSERT_GE(r.reminder->index, 0);
        ASSERT_LT(r.reminder->index, static_cast<int>(kTexts.size()));
        EXPECT_EQ(kTexts[static_cast<size_t>(r.reminder->index)], r.reminder->messege);
        EXPECT_NEAR(pending[0].due - lostAt, 180 * 60, 0.1);
        EXPECT_TRUE(pending[0].smallIcon.empty() && pending[0].largeIcon.empty() && pending[0].customData.empty());

        SetFocused(true);
        EXPECT_TRUE(Reminders::Pending().empty());
    }
}

TEST(Reminders, TheRunsFirstFocusCancelsWhatAnEarlierRunLeftPending)
{
    struct Case
    {
        const char* name;
        bool controller, reminder;
    };
    // Each row enables just one of the two components, so the cancelling has to come from that one
    // alone.
    for (const Case c : {Case{"the controller's set-up", true, false}, Case{"the reminder's first focus", false, true}})
    {
        SCOPED_TRACE(c.name);
        const std::string data = platform::test::MakeTempDir();
        {
            Reminders::Options o;
            o.dataDir = data;
            Reminders earlier(o);
            SetFocused(false); // then the game is closed from the background
            // Proves that something was left behind; otherwise the empty list at the end would
            // show nothing. The block then destroys the earlier run while it is still unfocused,
            // before the next one opens the same directory.
            ASSERT_EQ(Reminders::Pending().size(), 1u);
        }
        Reminders::Options o;
        o.dataDir = data;
        o.controller = c.controller;
        o.reminder = c.reminder;
        Reminders next(o);
        EXPECT_TRUE(Reminders::Pending().empty());
    }
}

TEST(Reminders, TheControllerSetsThePackageUpUnderItself)
{
    Reminders r;
    // The path finds the object only as a child of the controller's own object.
    const platform::GameObject* setUp = platform::GameObject::Find("NotificationController/NotificationsManager");
    ASSERT_NE(setUp, nullptr);
    EXPECT_NE(setUp->GetComponent<platform::vendor::NotificationChannel>(), nullptr);
}

TEST(Reminders, ShownAsAToastOnlyWhenTheGameStaysAwayThreeHours)
{
    Reminders::Options o;
    // Four frames per simulated second: four hours take 57600 frames, against 720000 at the
    // default 0.02.
    o.frameTime = 0.25f;
    {
        SCOPED_TRACE("back after 10 minutes");
        Reminders r(o);
        SetFocused(false);
        r.w.RunFor(10 * 60);
        SetFocused(true);
        // 600 s away plus 14400 s back passes the original due time of 10800 s, so a reminder that
        // had not been cancelled would show up here.
        r.w.RunFor(4 * 3600);
        EXPECT_FALSE(LocalNotifications::Get().ToastShown());
        EXPECT_TRUE(Reminders::Pending().empty());
    }
    {
        SCOPED_TRACE("away");
        Reminders r(o);
        SetFocused(false);
        // Stops at 10795 s, 5 s short of the due time; the 7 s further on reach 10802 s, just past
        // it.
        r.w.RunFor(3 * 3600 - 5);
        EXPECT_FALSE(LocalNotifications::Get().ToastShown());
        EXPECT_EQ(Reminders::Pending().size(), 1u);
        r.w.RunFor(7);
        EXPECT_TRUE(LocalNotifications::Get().ToastShown());
        EXPECT_TRUE(Reminders::Pending().empty()) << "a shown notification is no longer pending";
    }
}
