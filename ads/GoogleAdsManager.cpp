/*
 * Runs the Google ad formats: it picks ad units from the configuration, loads and shows the ads,
 * and reports their events. Init starts the library and listens for the app's return to the
 * foreground, which may request an app-open ad through the orchestrator. Banners form a chain: a
 * failed load tries the low unit, then hands over to another network. Full-screen formats share
 * one load path and one subscription routine, driven by a table of texts and hooks per format;
 * when such an ad closes or fails to show, the orchestrator reloads. Library callbacks from
 * start-up and app-state changes are moved to the main thread first.
 */
#include "ads/GoogleAdsManager.h"

#include "ads/AdsConfigAndroid.h"
#include "ads/AdsManager.h"
#include "ads/DeviceTypeChecker.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "ads/NativeAdsManager.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"
#include "platform/vendor/AdSandbox.h"

#include <sstream>

namespace TovikAds
{
using platform::vendor::AdFormat;
using platform::vendor::GoogleAdPosition;
using platform::vendor::GoogleAdSize;
using platform::vendor::GoogleAdValue;
using platform::vendor::GoogleAppState;
using platform::vendor::GoogleBannerView;
using platform::vendor::GoogleFullScreenAd;

namespace
{
// [Units: s, real time] Hand-over to the next network of a banner chain.
constexpr double kChainDelay = 0.1;

platform::vendor::SandboxGoogleAds& Library()
{
    return platform::vendor::AdSandbox::Get().Google();
}

std::string PaidText(const std::string& sentence, const GoogleAdValue& value)
{
    // The format has no closing parenthesis.
    return sentence + " (currency: " + value.CurrencyCode + ", value: " + std::to_string(value.Value);
}

// LoadAd stops a running reload routine before starting a new one, so several ads closing close
// together do not stack up reloads.
void Reload()
{
    if (auto* ads = AdsManager::Instance()) ads->LoadAd();
}

bool Tablet()
{
    return DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet;
}

GoogleAdSize BannerSize()
{
    const auto* ads = AdsManager::Instance();
    if (ads && ads->Banner == AdsManager::BannerType::LargeBanner)
    {
        // Converts pixels to density-independent units, with 160 dpi as scale 1: a 1080-pixel
        // width at 480 dpi gives 1080 / 3 = 360. The lower limit of 1 also covers a density
        // reported as 0, where the pixel width is used unchanged.
        const float dpScale = std::max(1.0f, platform::Screen::Dpi() / 160.0f);
        return GoogleAdSize::CurrentOrientationAnchoredAdaptive(static_cast<int>(platform::Screen::Width() / dpScale));
    }
    return Tablet() ? GoogleAdSize{468, 90, false} : GoogleAdSize::Banner();
}

GoogleAdSize NativeSize()
{
    return Tablet() ? GoogleAdSize{400, 400, false} : GoogleAdSize::MediumRectangle();
}
} // namespace

// What differs between the full-screen formats. LoadFullScreen and Subscribe hold the shared steps
// and read the rest from here, so a new format needs a new table and a case in Handlers.
struct GoogleAdsManager::FullScreenHandlers
{
    // Load texts.
    std::string loadError, loadNothing, loaded;
    // Event texts: the format's sentence opens each.
    std::string name, opened;
    // Names sent to Analytics, unlike the texts above, which go to the log.
    std::string shown, end, error;
    /// Run after the opened, closed and failed texts, before the analytics event.
    std::function<void(GoogleAdsManager&)> onOpened, onClosed, onFailed;
};

GoogleAdsManager* GoogleAdsManager::Instance()
{
    // A destroyed instance reads as null here, so the scene is searched again and the result kept
    // for later calls.
    if (GoogleAdsManager* registered = _Instance.Get()) return registered;
    _Instance = platform::FindObjectOfType<GoogleAdsManager>();
    return _Instance.Get();
}

void GoogleAdsManager::Awake()
{
    // The first component to wake stays registered; a later one does not replace it while it is
    // alive.
    if (!_Instance) _Instance = this;
}

void GoogleAdsManager::Start()
{
    Library().SetAppPauseWhileFullScreen(true);
}

void GoogleAdsManager::OnDestroy()
{
    // 0 stands for no subscription. Dropping it here keeps the library from calling on behalf of a
    // destroyed component.
    if (m_appStateSubscription) Library().UnsubscribeAppStateChanged(m_appStateSubscription);
    m_appStateSubscription = 0;
}

void GoogleAdsManager::Print(const std::string& text) const
{
    // DebugMode silences these texts only; the Analytics calls beside them do not depend on it.
    if (DebugMode) platform::Log::Info(text);
}

void GoogleAdsManager::ClearMemory()
{
    platform::CollectGarbage();
    platform::Resources::UnloadUnusedAssets();
}

bool GoogleAdsManager::LowMemory() const
{
    // Without an orchestrator the device counts as having enough memory, so the regular ad units
    // are chosen.
    const auto* ads = AdsManager::Instance();
    return ads && !ads->HaveMemory();
}

// --- Start-up ---

void GoogleAdsManager::Init()
{
    InitializeAdmob();
    InitializeAppOpen();
}

void GoogleAdsManager::InitializeAdmob()
{
    platform::vendor::GoogleRequestConfiguration configuration;
    configuration.TestDeviceIds = {"SIMULATOR"};
    configuration.TagForChildDirectedTreatment =
        platform::vendor::GoogleRequestConfiguration::ChildDirected::Unspecified;
    Library().SetRequestConfiguration(configuration);
    platform::Engine* engine = &platform::Engine::Get();
    // The component may be destroyed before the library finishes. The check therefore sits inside
    // the posted function, on the main thread, just before use.
    platform::Ref<GoogleAdsManager> self = this;
    // The library completes on its own thread: everything waits for the main thread's next frame.
    Library().Initialize([engine, self] {
        engine->PostToMainThread([self] {
            if (!self) return;
            self->Print("Initialization complete.");
            // The first app-open ad is requested here because the library must have finished
            // starting; the other formats are not loaded from this callback.
            self->LoadAppOpenAd();
        });
    });
}

void GoogleAdsManager::InitializeAppOpen()
{
    // Initialisation runs again after each consent form; one subscription keeps one app-open request per return.
    if (m_appStateSubscription) Library().UnsubscribeAppStateChanged(m_appStateSubscription);
    platform::Engine* engine = &platform::Engine::Get();
    platform::Ref<GoogleAdsManager> self = this;
    // The state callback goes through the main thread as well, since showing an ad touches scene
    // objects.
    m_appStateSubscription = Library().SubscribeAppStateChanged([engine, self](GoogleAppState state) {
        engine->PostToMainThread([self, state] {
            if (self) self->OnAppStateChanged(state);
        });
    });
}

void GoogleAdsManager::OnAppStateChanged(GoogleAppState state)
{
    Print("App State is " + std::string(platform::vendor::AppStateName(state)));
    // Opening a full-screen ad clears CanShowAppOpen, so returning to the app from that ad
    // requests no app-open ad while the flag stays clear. The orchestrator's ShowAppOpenAd is
    // called, not this class's own, so that its gates apply.
    if (state == GoogleAppState::Foreground && CanShowAppOpen)
        if (auto* ads = AdsManager::Instance()) ads->ShowAppOpenAd();
}

// --- Banner ---

void GoogleAdsManager::ShowBanner()
{
    const auto* ads = AdsManager::Instance();
    // A kept view is shown again only under HideBanner and only if it still exists. In the other
    // cases, a missing orchestrator included, a new banner is requested.
    if (ads && ads->BannerBehaviourOnHide == AdsManager::BannerBehavior::HideBanner && bannerView)
        bannerView->Show();
    else
        RequestBanner();
}

void GoogleAdsManager::HideBanner()
{
    if (bannerView) bannerView->Hide();
}

void GoogleAdsManager::DestroyBanner()
{
    if (!bannerView) return;
    // The library's view is torn down before the pointer is dropped; the empty pointer then tells
    // ShowBanner that a new request is needed.
    bannerView->Destroy();
    bannerView.reset();
}

void GoogleAdsManager::RequestBanner()
{
    // A NativeAdsManager that forbids banners stops the request with no fallback. If there is no
    // such manager, banners are allowed.
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowBanner) return;
    const AdsConfigAndroid* c = Config();
    // A missing configuration is treated like an empty unit: both move on to the next network.
    const std::string unit = !c ? std::string() : LowMemory() ? c->LowBanner : c->BannerID;
    if (unit.empty()) return BannerFallback();
    ClearMemory();
    CreateBannerView(false, unit, false);
}

void GoogleAdsManager::RequestSecondBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowBanner) return;
    const AdsConfigAndroid* c = Config();
    // The second attempt uses the low unit whatever the device's memory, so on a low-memory device
    // the same unit is tried twice before the chain moves on.
    const std::string unit = c ? c->LowBanner : std::string();
    if (unit.empty()) return BannerFallback();
    CreateBannerView(false, unit, true);
}

void GoogleAdsManager::CreateBannerView(bool native, const std::string& unit, bool secondAttempt)
{
    // A reference to the member pointer, so that the rest of the routine serves both banner kinds
    // and assigns the right one.
    auto& view = native ? nativeBanner : bannerView;
    // The previous view goes before its replacement is built, so two views of one kind are not on
    // screen together.
    native ? DestroyNativeBanner() : DestroyBanner();
    (native ? m_secondNativeBanner : m_secondBanner) = secondAttempt;
    view = std::make_shared<GoogleBannerView>(Library(), unit, native ? NativeSize() : BannerSize(),
                                              native ? GoogleAdPosition::BottomLeft : GoogleAdPosition::Top);
    if (native)
    {
        // Handlers are attached before LoadAd below, so a quick result cannot arrive unheard.
        view->OnBannerAdLoaded.Add(this, &GoogleAdsManager::OnNativeBannerLoaded);
        view->OnBannerAdLoadFailed.Add(this, &GoogleAdsManager::OnNativeBannerLoadFailed);
    }
    else
    {
        view->OnBannerAdLoaded.Add(this, &GoogleAdsManager::OnBannerLoaded);
        view->OnBannerAdLoadFailed.Add(this, &GoogleAdsManager::OnBannerLoadFailed);
    }
    view->OnAdFullScreenContentOpened.Add(this, &GoogleAdsManager::OnBannerOpened);
    view->OnAdFullScreenContentClosed.Add(this, &GoogleAdsManager::OnBannerClosed);
    view->OnAdPaid.Add(this, &GoogleAdsManager::OnBannerPaid);
    view->LoadAd(CreateAdRequest());
}

void GoogleAdsManager::OnBannerLoaded()
{
    Print("Banner ad loaded.");
    // Other networks' banners are hidden once this one has loaded, not when it is requested, so a
    // banner already on screen stays during the load.
    if (auto* max = MaxAdsManager::Instance()) max->HideBanner();
    if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
    Analytics("ad_impression_ADMOB_Banner");
}

void GoogleAdsManager::OnBannerLoadFailed(const std::string& error)
{
    Print("Banner ad failed to load with error: " + error);
    // The flag set by CreateBannerView tells which attempt failed. Example: BannerID fails with
    // the flag false, LowBanner is requested with it true, and a second failure goes to
    // BannerFallback.
    m_secondBanner ? BannerFallback() : RequestSecondBanner();
}

void GoogleAdsManager::OnNativeBannerLoaded()
{
    Print("Banner ad loaded.");
    // Only the MAX native banner is hidden here; LevelPlay is not part of the native chain.
    if (auto* max = MaxAdsManager::Instance()) max->HideNativeBanner();
    Analytics("ad_impression_ADMOB_N_Banner");
}

void GoogleAdsManager::OnNativeBannerLoadFailed(const std::string& error)
{
    Print("Banner ad failed to load with error: " + error);
    // Same two-step chain as the banner, with its own flag so that the two kinds can load at the
    // same time without mixing up their attempts.
    m_secondNativeBanner ? NativeBannerFallback() : RequestSecondNativeBanner();
}

void GoogleAdsManager::OnBannerOpened() { Print("Banner ad opening."); }
void GoogleAdsManager::OnBannerClosed() { Print("Banner ad closed."); }
void GoogleAdsManager::OnBannerPaid(const GoogleAdValue& value)
{
    Print(PaidText("Banner ad received a paid event.", value));
}

void GoogleAdsManager::BannerFallback()
{
    // The delay counts real time, so the hand-over also happens while the game is frozen at time
    // scale 0. This network's view is removed before LevelPlay shows its own.
    AfterRealtime(kChainDelay, [this] {
        HideBanner();
        DestroyBanner();
        if (auto* lp = LevelPlayAdsManager::Instance()) lp->ShowBanner();
    });
}

// --- Native banner ---

void GoogleAdsManager::ShowNativeBanner()
{
    const auto* ads = AdsManager::Instance();
    // As in ShowBanner, with the native setting: the view is reused only when hiding keeps it.
    if (ads && ads->NativeBehaviourOnHide == AdsManager::NativeBehavior::HideNative && nativeBanner)
        nativeBanner->Show();
    else
        RequestNativeBanner();
}

void GoogleAdsManager::HideNativeBanner()
{
    if (nativeBanner) nativeBanner->Hide();
}

void GoogleAdsManager::DestroyNativeBanner()
{
    if (!nativeBanner) return;
    nativeBanner->Destroy();
    nativeBanner.reset();
}

void GoogleAdsManager::RequestNativeBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowNative) return;
    const AdsConfigAndroid* c = Config();
    const std::string unit = !c ? std::string() : LowMemory() ? c->LowNativeBanner : c->NativeBanner;
    // An empty unit skips the low unit and goes straight to the next network; the low unit is
    // tried after a failed load.
    if (unit.empty()) return NativeBannerFallback();
    CreateBannerView(true, unit, false);
}

void GoogleAdsManager::RequestSecondNativeBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowNative) return;
    const AdsConfigAndroid* c = Config();
    const std::string unit = c ? c->LowNativeBanner : std::string();
    if (unit.empty()) return NativeBannerFallback();
    CreateBannerView(true, unit, true);
}

void GoogleAdsManager::NativeBannerFallback()
{
    AfterRealtime(kChainDelay, [this] {
        HideNativeBanner();
        DestroyNativeBanner();
        // The chain ends here without a native ad when MAX is absent or cannot load one.
        if (auto* max = MaxAdsManager::Instance(); max && max->CanLoadNativeBanner()) max->ShowNativeBanner();
    });
}

// --- Full-screen formats ---

void GoogleAdsManager::LoadFullScreen(AdFormat format, const std::string& unit,
                                      std::shared_ptr<GoogleFullScreenAd>& slot, std::function<void(bool)> loaded)
{
    platform::Ref<GoogleAdsManager> self = this;
    // Points at a member of this component, so it is valid only while the component lives; the
    // callback tests `self` before writing through it.
    auto* slotPtr = &slot;
    // Captured by reference below, which works because Handlers returns function-local statics
    // that outlast the load.
    const FullScreenHandlers& handlers = Handlers(format);
    GoogleFullScreenAd::Load(Library(), format, unit, CreateAdRequest(),
                             [self, slotPtr, &handlers, loaded](std::shared_ptr<GoogleFullScreenAd> ad,
                                                                const std::string& error) {
                                 if (!self) return;
                                 // The error text decides only what is logged. Whether the load
                                 // counts as a success depends on the ad pointer alone.
                                 if (!error.empty())
                                     self->Print(handlers.loadError + error);
                                 else if (!ad)
                                     self->Print(handlers.loadNothing);
                                 if (!ad)
                                 {
                                     // `loaded` may be empty: interstitials pass none, as they
                                     // keep no loaded flag.
                                     if (loaded) loaded(false);
                                     return;
                                 }
                                 self->Print(handlers.loaded);
                                 *slotPtr = ad;
                                 // The slot is filled before the caller is told, so code run from
                                 // `loaded` already finds the new ad.
                                 if (loaded) loaded(true);
                                 self->Subscribe(*ad, handlers);
                             });
}

void GoogleAdsManager::Subscribe(GoogleFullScreenAd& ad, const FullScreenHandlers& h)
{
    // Opened, closed and failed share one order: log text, the format's hook, then the analytics
    // event. The lambdas keep a reference to `h`, so it must be one of the static tables from
    // Handlers.
    ad.OnAdFullScreenContentOpened.Add(
        this,
        [this, &h] {
            Print(h.opened);
            h.onOpened(*this);
            Analytics(h.shown);
        },
        &h.opened);
    ad.OnAdFullScreenContentClosed.Add(
        this,
        [this, &h] {
            Print(h.name + " closed.");
            h.onClosed(*this);
            Analytics(h.end);
        },
        &h.end);
    ad.OnAdImpressionRecorded.Add(this, [this, &h] { Print(h.name + " recorded an impression."); }, &h.name);
    ad.OnAdClicked.Add(this, [this, &h] { Print(h.name + " recorded a click."); }, &h.loaded);
    ad.OnAdFullScreenContentFailed.Add(
        this,
        [this, &h](const std::string& error) {
            Print(h.name + " failed to show with error: " + error);
            h.onFailed(*this);
            Analytics(h.error);
        },
        &h.error);
    ad.OnAdPaid.Add(
        this, [this, &h](const GoogleAdValue& value) { Print(PaidText(h.name + " received a paid event.", value)); },
        &h.shown);
}

const GoogleAdsManager::FullScreenHandlers& GoogleAdsManager::Handlers(AdFormat format)
{
    // The ads' subscriptions refer to these for the whole run.
    static const FullScreenHandlers interstitial{
        "Interstitial ad failed to load with error: ", "Interstitial ad failed to load.", "Interstitial ad loaded.",
        "Interstitial ad", "Interstitial ad opening.", "ADMOB_Inter_Shown", "ADMOB_Inter_End", "ADMOB_Inter_Error",
        [](GoogleAdsManager& g) { g.CanShowAppOpen = false; },
        [](GoogleAdsManager&) { Reload(); },
        [](GoogleAdsManager&) { Reload(); }};
    // Opening clears RewardedLoaded, so ShowRewardedAd refuses the used ad although its pointer is
    // still set. A failure to show reports false to the stored callback; closing reports nothing,
    // because a reward has its own path through RewardGranted.
    static const FullScreenHandlers rewarded{
        "Rewarded ad failed to load with error: ", "Rewarded ad failed to load.", "Rewarded ad loaded.",
        "Rewarded ad", "Rewarded ad opening.", "ADMOB_Rewarded_Shown", "ADMOB_Rewarded_End", "ADMOB_Reward_Error",
        [](GoogleAdsManager& g) {
            g.RewardedLoaded = false;
            g.CanShowAppOpen = false;
        },
        [](GoogleAdsManager& g) {
            g.RewardedLoaded = false;
            Reload();
        },
        [](GoogleAdsManager& g) {
            g.RewardedLoaded = false;
            if (g.rewardCallback) g.rewardCallback(false);
            Reload();
        }};
    // Mirrors the rewarded table but clears its own loaded flag. The callback is shared with the
    // rewarded format, so the latest show request of either kind owns it.
    static const FullScreenHandlers rewardedInterstitial{
        "Rewarded intersitial ad failed to load with error: ", "Rewarded intersitial ad failed to load.",
        "Rewarded interstitial ad loaded.", "Rewarded intersitial ad", "Rewarded intersitial ad opening.",
        "ADMOB_Rewarded_Shown", "ADMOB_Rewarded_End", "ADMOB_Reward_Error",
        [](GoogleAdsManager& g) {
            g.RewardedInterstitialLoaded = false;
            g.CanShowAppOpen = false;
        },
        [](GoogleAdsManager& g) {
            g.RewardedInterstitialLoaded = false;
            Reload();
        },
        [](GoogleAdsManager& g) {
            g.RewardedInterstitialLoaded = false;
            if (g.rewardCallback) g.rewardCallback(false);
            Reload();
        }};
    // Opening hides the banners of all three networks, and closing asks the orchestrator for a
    // banner again. The failure hook restores none, since hiding happens only when the ad opens.
    static const FullScreenHandlers appOpen{
        "App open ad failed to load with error: ", "App open ad failed to load.",
        "App Open ad loaded. Please background the app and return.", "App open ad", "App open ad opened.",
        "ADMOB_AppOpen_Shown", "ADMOB_AppOpen_End", "ADMOB_AppOpen_Error",
        [](GoogleAdsManager& g) {
            g.CanShowAppOpen = false;
            if (g.bannerView) g.bannerView->Hide();
            if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
            if (auto* max = MaxAdsManager::Instance()) max->HideBanner();
        },
        [](GoogleAdsManager&) {
            Reload();
            if (auto* ads = AdsManager::Instance()) ads->ShowBanner();
        },
        [](GoogleAdsManager&) { Reload(); }};
    switch (format)
    {
    case AdFormat::Rewarded: return rewarded;
    case AdFormat::RewardedInterstitial: return rewardedInterstitial;
    case AdFormat::AppOpen: return appOpen;
    // Formats without a table of their own fall back to the interstitial one.
    default: return interstitial;
    }
}

void GoogleAdsManager::LoadInterstitialAd()
{
    const AdsConfigAndroid* c = Config();
    const std::string unit = !c ? std::string() : LowMemory() ? c->LowInterstitialID : c->InterstitialID;
    // No unit means no request; the slot is emptied so that isInterstitialLoaded answers false.
    if (unit.empty())
    {
        interstitialAd.reset();
        return;
    }
    if (interstitialAd)
    {
        // The old ad is released before the new request, so there is no interstitial to show until
        // the load completes.
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    LoadFullScreen(AdFormat::Interstitial, unit, interstitialAd, {});
}

bool GoogleAdsManager::isInterstitialLoaded() const
{
    // Holding an ad is not enough: the library also has to say that it can still be shown.
    return interstitialAd && interstitialAd->CanShowAd();
}

void GoogleAdsManager::ShowInterstitialAd()
{
    if (isInterstitialLoaded()) interstitialAd->Show();
}

void GoogleAdsManager::LoadRewardedAd()
{
    // Low-memory devices get no rewarded ads: the check comes before the slot is touched, and
    // ShowRewardedAd has the same gate.
    if (LowMemory()) return;
    rewardedAd.reset();
    const AdsConfigAndroid* c = Config();
    const std::string unit = c ? c->RewardedID : std::string();
    if (unit.empty()) return;
    // The flag follows the load result, so a failed load also clears a true left from an earlier
    // ad.
    LoadFullScreen(AdFormat::Rewarded, unit, rewardedAd, [this](bool ok) { RewardedLoaded = ok; });
}

void GoogleAdsManager::RewardGranted(const std::string& sentence, double amount)
{
    // The caller gets its reward before the text is built and logged.
    if (rewardCallback) rewardCallback(true);
    std::ostringstream text;
    text << sentence << amount;
    Print(text.str());
}

void GoogleAdsManager::ShowRewardedAd(std::function<void(bool)> callback)
{
    if (LowMemory()) return;
    // Stored in a member because the answer comes later: from RewardGranted on success or from the
    // failed hook of the format's table.
    rewardCallback = std::move(callback);
    // Both tests are needed: the slot is empty while a load is under way, and the flag is false
    // once the ad has been opened. The caller is then told false at once.
    if (!rewardedAd || !RewardedLoaded)
    {
        if (rewardCallback) rewardCallback(false);
        return;
    }
    platform::Ref<GoogleAdsManager> self = this;
    // The reward may arrive after this component is gone, hence the checked reference in place of
    // a bare `this`.
    rewardedAd->Show([self](const platform::vendor::GoogleReward& reward) {
        if (self) self->RewardGranted("Rewarded ad granted a reward: ", reward.Amount);
    });
}

void GoogleAdsManager::LoadRewardedInterstitialAd()
{
    if (LowMemory()) return;
    rewardedInterstitialAd.reset();
    const AdsConfigAndroid* c = Config();
    const std::string unit = c ? c->RewardedInterstitial : std::string();
    if (unit.empty())
    {
        // With no unit there will be no load result to update the flag, so it is cleared here.
        RewardedInterstitialLoaded = false;
        return;
    }
    LoadFullScreen(AdFormat::RewardedInterstitial, unit, rewardedInterstitialAd,
                   [this](bool ok) { RewardedInterstitialLoaded = ok; });
}

void GoogleAdsManager::ShowRewardedInterstitialAd(std::function<void(bool)> callback)
{
    if (LowMemory()) return;
    // Replaces the callback of an earlier rewarded request, as both rewarded formats use this one
    // member.
    rewardCallback = std::move(callback);
    if (!rewardedInterstitialAd || !RewardedInterstitialLoaded)
    {
        if (rewardCallback) rewardCallback(false);
        Print("Rewarded Interstitial ad is not ready yet.");
        return;
    }
    platform::Ref<GoogleAdsManager> self = this;
    rewardedInterstitialAd->Show([self](const platform::vendor::GoogleReward& reward) {
        if (self) self->RewardGranted("Rewarded interstitial granded a reward: ", reward.Amount);
    });
}

void GoogleAdsManager::LoadAppOpenAd()
{
    Print("Requesting App Open ad.");
    ClearMemory();
    // An ad that is still usable is kept. One that has expired or been shown is destroyed below
    // and replaced.
    if (IsAppOpenAdAvailable()) return;
    DestroyAppOpenAd();
    const AdsConfigAndroid* c = Config();
    const std::string unit = !c ? std::string() : LowMemory() ? c->LowAppOpenID : c->AppOpenID;
    if (unit.empty()) return;
    LoadFullScreen(AdFormat::AppOpen, unit, appOpenAd, [this](bool ok) {
        // The lifetime starts when the ad arrives, not when it was requested. An ad loaded at
        // 12:00 can be shown until 12:00 plus APPOPEN_TIMEOUT.
        if (ok) appOpenExpireTime = platform::Time::LocalNow() + APPOPEN_TIMEOUT;
    });
}

bool GoogleAdsManager::IsAppOpenAdAvailable() const
{
    // The expiry is compared last, so its value matters only when there is an ad to show; at the
    // exact expiry time the ad already counts as stale.
    return appOpenAd && appOpenAd->CanShowAd() && platform::Time::LocalNow() < appOpenExpireTime;
}

void GoogleAdsManager::DestroyAppOpenAd()
{
    if (!appOpenAd) return;
    appOpenAd->Destroy();
    appOpenAd.reset();
}

void GoogleAdsManager::ShowAppOpenAd()
{
    // Cleared even when no ad is available, so the next return to the foreground makes no request
    // until the flag is set again.
    CanShowAppOpen = false;
    if (IsAppOpenAdAvailable()) appOpenAd->Show();
}
} // namespace TovikAds
