/*
 * Tests the native dialogs, from the prompts PopupView raises to the events and store pages their
 * answers lead to. A dialog has two halves: the plug-in's popup on screen and a scene object,
 * found by name, that receives the button index as text and raises the event. Either half can
 * outlive the other, which several tests bring about. StartScreen sets up the view and a listener,
 * Press answers the top popup, and the offline tests change reachability directly or through a
 * probe with a LoopbackServer.
 */
#include "ads/AdsManager.h"
#include "ads/AndroidDialog.h"
#include "ads/AndroidMessage.h"
#include "ads/AndroidRateUsPopUp.h"
#include "ads/PopupView.h"
#include "support/World.h"
#include "tests/ads/LoopbackServer.h"

#include "platform/input/Input.h"
#include "platform/net/Reachability.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Time.h"
#include "platform/vendor/NativePopup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace TovikAds;
using platform::Application::OpenedURLs;
using platform::vendor::NativePopup;

namespace
{
// Hears the three dialog events; kept across scene loads so it can tell what a dead dialog raised.
class Answers : public platform::Component
{
public:
    // One list for each event, in order of arrival, so a test can tell a wrong answer from a
    // repeated one or from one raised by another dialog type.
    std::vector<MessageState> dialog, rate, message;
    void OnDialog(MessageState s) { dialog.push_back(s); }
    void OnRate(MessageState s) { rate.push_back(s); }
    void OnMessage(MessageState s) { message.push_back(s); }

private:
    // Declared after the lists, the subscriptions are constructed later and destroyed earlier than
    // the vectors their handlers append to.
    platform::Subscription m_dialog{this, AndroidDialog::onDialogPopupComplete, &Answers::OnDialog};
    platform::Subscription m_rate{this, AndroidRateUsPopUp::onRateUSPopupComplete, &Answers::OnRate};
    platform::Subscription m_message{this, AndroidMessage::onMessagePopupComplete, &Answers::OnMessage};
};

// A start screen with the view and the orchestrator's store link; `dataDir` reused is a later start.
struct StartScreen
{
    platform::test::World w;
    platform::Ref<PopupView> view;
    platform::Ref<Answers> answers;

    explicit StartScreen(const std::string& dataDir = {}) : w(platform::test::World::Settings{0.02f, 1, dataDir})
    {
        platform::Log::SetEnabled(true);
        // This flag is static and reachability is application-wide, so both may still hold what an
        // earlier test left. They are reset before the scene loads, or the view could start by
        // showing the offline message.
        PopupView::internet = true;
        platform::Application::SetInternetReachability(platform::NetworkReachability::ViaLocalAreaNetwork);
        w.LoadScene("StartScreen", [this] {
            auto& ads = platform::GameObject::Create("TovikAds").AddComponent<AdsManager>();
            ads.StorePageLink = "https://store.example/app?id=";
            ads.SetEnabled(false); // its start-up routine is not what these tests are about
            view = platform::GameObject::Create("PopupView").AddComponent<PopupView>();
            auto& listener = platform::GameObject::Create("Answers");
            platform::DontDestroyOnLoad(listener);
            answers = listener.AddComponent<Answers>();
        });
    }
    // Offline tests can end with the network unreachable; this keeps that state from reaching
    // whatever runs next.
    ~StartScreen()
    {
        platform::Application::SetInternetReachability(platform::NetworkReachability::ViaLocalAreaNetwork);
    }

    static std::vector<NativePopup::Dialog> Open() { return NativePopup::Get().Open(); }
    /// Presses a button of the top dialog and lets the answer arrive.
    void Press(int index)
    {
        // A failed ASSERT here leaves only Press, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(NativePopup::Get().Press(index));
        w.RunFrames(3);
    }
};

// Frames covering `seconds` of virtual time, leaving the probe's worker thread real time to answer.
void RunWithRealTime(platform::test::World& w, double seconds)
{
    // The end is measured on the virtual clock. The sleep in each frame adds no virtual time; it
    // only gives the probe's thread a chance to finish.
    const double end = platform::Time::RealtimeSinceStartup() + seconds;
    while (platform::Time::RealtimeSinceStartup() < end)
    {
        w.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool Reachable()
{
    return platform::Application::InternetReachability() != platform::NetworkReachability::NotReachable;
}

// Compared as a whole, so spacing and punctuation must agree with the dialog's text.
const std::string kRateMessage =
    "Thank you for using our app! Your feedback is incredibly valuable to us as it helps us improve and provide you "
    "with a better experience. We value your opinion and would love to hear your feedback!If you have a moment, we "
    "would greatly appreciate it if you could rate our app and share your thoughts. Your voice will help us grow and "
    "continue to deliver a product that you love. Thank you again for your support!";
} // namespace

TEST(RatingPrompt, NoneOnTheFirstStartThenOneThreeGameSecondsIntoEveryLaterStart)
{
    // One folder serves all the starts below, and the stored RateFirstTime is what makes the later
    // ones differ from the first.
    const std::string data = platform::test::MakeTempDir();
    {
        StartScreen first(data);
        first.w.RunFor(10);
        EXPECT_TRUE(StartScreen::Open().empty()) << "no prompt on a fresh install";
        EXPECT_EQ(platform::Prefs::GetInt("RateFirstTime"), 1);
    }
    for (const int index : {0, 1}) // neither answer is remembered
    {
        SCOPED_TRACE(index);
        StartScreen later(data);
        // The wait is in game time: a frozen game holds the prompt back.
        platform::Time::SetTimeScale(0);
        // Five seconds of frames at time scale 0 add nothing to the wait. Afterwards 2.9 s is
        // still too early, and 2.9 + 0.2 = 3.1 s is past the limit.
        later.w.RunFor(5);
        EXPECT_TRUE(StartScreen::Open().empty());
        platform::Time::SetTimeScale(1);
        later.w.RunFor(2.9);
        EXPECT_TRUE(StartScreen::Open().empty()) << "not before 3 s";
        later.w.RunFor(0.2);
        const auto open = StartScreen::Open();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].title, "Help Us Improve");
        EXPECT_EQ(open[0].message, kRateMessage);
        EXPECT_EQ(open[0].buttons, (std::vector<std::string>{"Rate Now", "Later"}));
        // It is a plain two-button dialog answering the dialog object.
        EXPECT_EQ(open[0].receiver, "AndroidDialogPopup");
        // The link is the orchestrator's StorePageLink with the application identifier appended,
        // so the prompt depends on that object being in the scene.
        EXPECT_EQ(platform::GameObject::Find("AndroidDialogPopup")->GetComponent<AndroidDialog>()->urlString,
                  "https://store.example/app?id=" + platform::Application::Identifier());
    }
}

TEST(RatingPrompt, RateNowOpensTheStorePageAndLaterOpensNothing)
{
    struct Case
    {
        int index;
        MessageState raised;
        bool opensPage;
    };
    // Button 0 raises YES and opens the page; button 1 raises NO and opens nothing.
    for (const Case c : {Case{0, MessageState::YES, true}, Case{1, MessageState::NO, false}})
    {
        SCOPED_TRACE(c.index);
        StartScreen s;
        s.view->OnRatePopUp();
        // The list of opened pages may already have entries, so the test counts from its present
        // size.
        const size_t before = OpenedURLs().size();
        s.Press(c.index);
        EXPECT_EQ(s.answers->dialog, std::vector<MessageState>{c.raised});
        ASSERT_EQ(OpenedURLs().size(), before + (c.opensPage ? 1 : 0));
        if (c.opensPage)
        {
            EXPECT_EQ(OpenedURLs().back(), "https://store.example/app?id=" + platform::Application::Identifier());
        }
        EXPECT_TRUE(StartScreen::Open().empty());
        EXPECT_EQ(platform::GameObject::Find("AndroidDialogPopup"), nullptr) << "the dialog's object goes";
    }
}

TEST(RatingPrompt, TheModalsButtonAnswersLikeThePlugInDoes)
{
    StartScreen s;
    s.view->OnRatePopUp();
    s.w.RunFrames(2);
    // Clicks the button on screen through scripted input instead of calling Press, so the modal's
    // own path from click to answer is covered. The frames before it let the modal appear.
    ASSERT_TRUE(platform::Input::Script().Click("NativePopup/Blocker/Panel/Later"));
    s.w.RunFrames(4);
    EXPECT_EQ(s.answers->dialog, std::vector<MessageState>{MessageState::NO});
    EXPECT_EQ(platform::GameObject::Find("NativePopup"), nullptr) << "the modal is taken off screen";
}

TEST(NativeDialogs, ADialogAnsweredTwiceAnswersOnce)
{
    StartScreen s;
    s.view->OnRatePopUp();
    platform::GameObject* dialog = platform::GameObject::Find("AndroidDialogPopup");
    ASSERT_NE(dialog, nullptr);
    const size_t before = OpenedURLs().size();
    // Two answers in one frame reach the object before its destruction takes effect.
    dialog->SendMessage("OnDialogPopUpCallBack", "0");
    // The object still exists because no frame has run since the first answer. Without a guard
    // this one would raise NO after the YES.
    dialog->SendMessage("OnDialogPopUpCallBack", "1");
    s.w.RunFrames(1);
    EXPECT_EQ(s.answers->dialog, std::vector<MessageState>{MessageState::YES});
    EXPECT_EQ(OpenedURLs().size(), before + 1);
    // A late answer from the plug-in finds nobody and changes nothing.
    s.Press(0);
    // SendMessage went past the plug-in, so its popup was still open for Press to answer, by which
    // time the receiving object had gone.
    EXPECT_EQ(s.answers->dialog.size(), 1u);
    EXPECT_EQ(OpenedURLs().size(), before + 1);
}

TEST(NativeDialogs, AnswerTextsOtherThanTheButtonsRaiseNothingButEndTheDialog)
{
    // Two numbers outside the buttons 0 and 1, a text that is no number, an empty one, and a
    // number too large for 16 bits.
    for (const char* text : {"2", "-1", "x", "", "70000"})
    {
        SCOPED_TRACE(text);
        StartScreen s;
        AndroidRateUsPopUp::Create("Rate", "Please").appLink = "https://store.example/rate";
        AndroidDialog::Create("Title", "Text");
        platform::GameObject::Find("AndroidRateUsPopUp")->SendMessage("OnRatePopUpCallBack", text);
        platform::GameObject::Find("AndroidDialogPopup")->SendMessage("OnDialogPopUpCallBack", text);
        s.w.RunFrames(1);
        EXPECT_TRUE(s.answers->rate.empty());
        EXPECT_TRUE(s.answers->dialog.empty());
        // An answer that cannot be used still ends the dialog; otherwise its object would stay in
        // the scene waiting.
        EXPECT_EQ(platform::GameObject::Find("AndroidRateUsPopUp"), nullptr);
        EXPECT_EQ(platform::GameObject::Find("AndroidDialogPopup"), nullptr);
    }
}

TEST(NativeDialogs, TheRatingDialogOpensItsRatingPageAndReportsRatedOrDeclined)
{
    StartScreen s;
    auto& rate = AndroidRateUsPopUp::Create("Rate us", "Five stars?");
    rate.appLink = "https://store.example/rate";
    ASSERT_EQ(StartScreen::Open().back().buttons, (std::vector<std::string>{"Yes", "No"}));
    const size_t before = OpenedURLs().size();
    s.Press(0);
    // Created once the first dialog has been answered. It gets no link of its own, and declining
    // must not open a page, so the count below grows by one for both dialogs together.
    AndroidRateUsPopUp::Create("Rate us", "Five stars?");
    s.Press(1);
    // The same button indexes as in the plain dialog map to other states here: 0 to RATED and 1 to
    // DECLINED.
    EXPECT_EQ(s.answers->rate, (std::vector<MessageState>{MessageState::RATED, MessageState::DECLINED}));
    ASSERT_EQ(OpenedURLs().size(), before + 1);
    EXPECT_EQ(OpenedURLs().back(), "https://store.example/rate");
    EXPECT_TRUE(s.w.Log().Contains("Rate Button pressed"));
    EXPECT_TRUE(s.w.Log().Contains("Declined Button pressed"));
}

TEST(NativeDialogs, ADialogOpenWhenTheSceneChangesIsAnsweredHarmlessly)
{
    StartScreen s;
    s.view->OnRatePopUp();
    // Opened after the rating prompt, so this message is on top and takes the first Press below.
    s.view->OnMessagePopUp("Saved", "Your game is saved");
    s.w.RunFrames(2); // the message is kept across loads from its first frame
    // The load destroys the prompt's scene object but not the plug-in's popup. The listener
    // survives as well, so it would hear an event if one were raised.
    s.w.LoadScene("GamePlay", [] {});
    s.w.RunFrames(2);
    EXPECT_EQ(platform::GameObject::Find("AndroidDialogPopup"), nullptr);
    ASSERT_EQ(StartScreen::Open().size(), 2u) << "the system's dialogs stay on screen";

    // The message, on top, still reaches its object; the dialog's answer finds nobody.
    const size_t before = OpenedURLs().size();
    s.Press(0);
    EXPECT_EQ(s.answers->message, std::vector<MessageState>{MessageState::OK});
    // Answers the rating prompt left underneath. Its receiver went with the old scene, so the
    // plug-in can only log that nobody was found.
    s.Press(0);
    EXPECT_TRUE(s.answers->dialog.empty());
    EXPECT_EQ(OpenedURLs().size(), before) << "no store page for a prompt whose scene is gone";
    EXPECT_TRUE(StartScreen::Open().empty());
    EXPECT_TRUE(s.w.Log().Contains("no scene object 'AndroidDialogPopup'"));
}

TEST(OfflineMessage, ShownOnceAndBackAtOnceAfterTryAgainWhileStillOffline)
{
    StartScreen s;
    platform::Application::SetInternetReachability(platform::NetworkReachability::NotReachable);
    // Many frames pass while offline, which would pile up messages if the view did not remember
    // that it has already shown one.
    s.w.RunFor(2);
    auto open = StartScreen::Open();
    ASSERT_EQ(open.size(), 1u) << "one message, not one per frame";
    EXPECT_EQ(open[0].title, "Not Connected To The Internet!");
    EXPECT_EQ(open[0].message, "To Play The Game You Have To Connect To A Network");
    EXPECT_EQ(open[0].buttons, std::vector<std::string>{"Try Again"});

    s.Press(0);
    EXPECT_EQ(s.answers->message, std::vector<MessageState>{MessageState::OK});
    EXPECT_TRUE(s.w.Log().Contains("Ok button Clicked"));
    // The three frames run by Press are enough for the answer to arrive and for the view to notice
    // that it is still offline.
    ASSERT_EQ(StartScreen::Open().size(), 1u) << "still offline: the message is back";

    // The connection must return before the button is pressed, or the view would put the message
    // up once more.
    platform::Application::SetInternetReachability(platform::NetworkReachability::ViaCarrierDataNetwork);
    s.Press(0);
    s.w.RunFor(1);
    EXPECT_TRUE(StartScreen::Open().empty());
    EXPECT_TRUE(PopupView::internet);
}

TEST(UpdateNotice, ItsTextsAndAnEmptyLinkThatOpensNothing)
{
    StartScreen s;
    s.view->OnUpdatePopUp();
    const auto open = StartScreen::Open();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].title, "New Update Available");
    // The whole text is compared, including the missing space after "performance.".
    EXPECT_EQ(open[0].message,
              "We've made some exciting improvements to our app and would love for you to experience them! By "
              "updating to the latest version, you'll enjoy new features, bug fixes, and overall enhanced "
              "performance.So, don't wait any longer, Click the 'Update Now' button to take advantage of all the new "
              "features and improvements. Thank you for your support!");
    EXPECT_EQ(open[0].buttons, (std::vector<std::string>{"Update Now", "Later"}));
    const size_t before = OpenedURLs().size();
    s.Press(0);
    EXPECT_EQ(s.answers->dialog, std::vector<MessageState>{MessageState::YES});
    // The answer is still reported as YES; an empty link only keeps the page from opening.
    EXPECT_EQ(OpenedURLs().size(), before);
}

TEST(OfflineMessage, NotShownWhenReachabilityIsForcedThoughTheNetworkIsDown)
{
    // Nothing listens on this port: a probe of it finds no internet.
    const platform::net::ProbeSettings down{"http://127.0.0.1:1/", 1};
    // The probed run is the control: it proves that the address really counts as offline, so the
    // silence of the forced run is due to its mode.
    for (const auto mode : {platform::net::NetworkMode::Online, platform::net::NetworkMode::Probe})
    {
        const bool forced = mode == platform::net::NetworkMode::Online;
        SCOPED_TRACE(forced ? "forced" : "probed");
        StartScreen s;
        // Called after StartScreen, whose constructor sets the network to reachable, so the watch
        // has the last word.
        platform::net::WatchReachability(mode, down);
        RunWithRealTime(s.w, 3);
        EXPECT_EQ(Reachable(), forced);
        EXPECT_EQ(StartScreen::Open().size(), forced ? 0u : 1u);
    }
}

TEST(Reachability, TheProbesAnswerStandsUntilItAsksAgainAPeriodLater)
{
    StartScreen s;
    // No route for the path: a 404 is still an answer from the network.
    auto server = std::make_unique<adstest::LoopbackServer>();
    // The 10 is the time in seconds between two questions. The server is held by pointer so that
    // it can be taken down while the watch goes on.
    platform::net::WatchReachability(platform::net::NetworkMode::Probe, {server->Url("/generate_204"), 10});
    RunWithRealTime(s.w, 2);
    EXPECT_TRUE(Reachable());

    server.reset(); // the network goes down
    // About 7 s after the watch began, the next question is not yet due, so the answer from the
    // running server still stands.
    RunWithRealTime(s.w, 5);
    EXPECT_TRUE(Reachable()) << "the last answer is kept between questions";
    EXPECT_TRUE(StartScreen::Open().empty());
    // Brings the total to about 15 s, past the second question at 10 s, which finds no server. The
    // view then shows its message within the same frames.
    RunWithRealTime(s.w, 8);
    EXPECT_FALSE(Reachable());
    EXPECT_EQ(StartScreen::Open().size(), 1u) << "unplugging the network shows the message";
}
