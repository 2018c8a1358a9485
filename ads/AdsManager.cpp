/*
 * Decides which ad network serves each request and when ads are reloaded. StartUp looks up the
 * network managers and brings in consent, banner and app-open ad at staggered times. Interstitial
 * and rewarded requests walk a list of letters, 'M' for MAX, 'I' for LevelPlay and 'A' for Google,
 * and show the first ad that is loaded; if none is, they request a reload. Two stored preferences
 * steer the flow: "EnableAds" holds back app-open ads during start-up, and "RemoveAds" blocks
 * everything except rewarded ads. The public Show methods catch exceptions and log them, so a
 * failed request does not reach the game.
 */
#include "ads/AdsManager.h"

#include "ads/AdsConfigLoader.h"
#include "ads/GDPRManager.h"
#include "ads/GoogleAdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "ads/TovikAnalytics.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"
#include "platform/vendor/AdSandbox.h"

#include <exception>
#include <stdexcept>

namespace TovikAds
{
namespace
{
void LogEvent(std::string_view name)
{
    // Without an analytics object the event is dropped silently.
    if (auto* analytics = TovikAnalytics::Instance()) analytics->LogEvent(name);
}

void LogException(std::string_view where, const std::exception& e)
{
    platform::Log::Error("AdsManager." + std::string(where) + ": " + e.what());
}

// Only a missing value throws; an empty string is a valid order. The result refers to the string
// inside the optional, so it must not be kept once that optional changes.
const std::string& RequireOrder(const std::optional<std::string>& order, std::string_view name)
{
    if (!order) throw std::runtime_error(std::string(name) + " has no value");
    return *order;
}

// Makes one entry per character with its position counted from 1: "AMI" becomes A 1, M 2, I 3.
std::vector<AdsOrder> Parse(const std::string& order)
{
    std::vector<AdsOrder> out;
    out.reserve(order.size());
    // The step through unsigned char stops sign extension: where char is signed, byte 0xC3 would
    // otherwise become 0xFFC3 instead of 0x00C3.
    for (size_t i = 0; i < order.size(); ++i)
        out.emplace_back(static_cast<char16_t>(static_cast<unsigned char>(order[i])), static_cast<int>(i) + 1);
    return out;
}

void Rewrite(std::vector<AdsOrder>& list, const std::string& order, std::string_view name)
{
    // Checked before the first write, so a rejected order leaves the list as it was. A longer
    // order has to go through AssignOrder, which builds a new list.
    if (order.size() > list.size())
        throw std::out_of_range(std::string(name) + " is longer than its order array");
    for (size_t i = 0; i < order.size(); ++i)
        list[i] = AdsOrder(static_cast<char16_t>(static_cast<unsigned char>(order[i])), static_cast<int>(i) + 1);
}
} // namespace

AdsManager* AdsManager::Instance()
{
    if (AdsManager* registered = _Instance.Get()) return registered;
    _Instance = platform::FindObjectOfType<AdsManager>();
    return _Instance.Get();
}

void AdsManager::Awake()
{
    if (!_Instance) _Instance = this;
}

void AdsManager::Start()
{
    StartCoroutine(StartUp());
}

platform::Routine AdsManager::StartUp()
{
    // On the platform's convention, -1 keeps the screen from going to sleep.
    platform::Screen::SetSleepTimeout(-1);
    // Applied only to an object at the top of the hierarchy; under a parent, its lifetime follows
    // that parent.
    if (gameObject().transform().Parent() == nullptr) platform::DontDestroyOnLoad(gameObject());
    GetRam();
    // Whatever was stored before, app-open ads are off from here until the 1 is written below,
    // because AppOpenAds checks this value.
    platform::Prefs::SetInt("EnableAds", 0);
    // The three managers are looked up once and reused; later uses check the reference for null,
    // so an absent network is simply skipped.
    googleAdsManager = GoogleAdsManager::Instance();
    maxAdsManager = MaxAdsManager::Instance();
    levelPlayAdsManager = LevelPlayAdsManager::Instance();
    // Counted from here, the waits add up to consent at 1 s, banner at 4 s, app-open ads enabled
    // at 5 s, loaded at 8 s and shown at 10 s.
    co_await platform::WaitForSeconds(1);
    if (auto* consent = GDPRManager::Instance()) consent->ShowGDPR();
    co_await platform::WaitForSeconds(3);
    ShowBanner();
    co_await platform::WaitForSeconds(1);
    platform::Prefs::SetInt("EnableAds", 1);
    co_await platform::WaitForSeconds(3);
    if (auto* google = googleAdsManager.Get()) google->LoadAppOpenAd();
    co_await platform::WaitForSeconds(2);
    ShowAppOpenAd();
}

void AdsManager::Init()
{
    if (auto* google = googleAdsManager.Get())
    {
        google->InitializeAdmob();
        google->InitializeAppOpen();
    }
    if (auto* max = maxAdsManager.Get()) max->Init();
    if (auto* levelPlay = levelPlayAdsManager.Get()) levelPlay->Init();
    // The reload waits one second before it asks the networks for ads, which comes after the
    // initialisation calls above.
    LoadAd();
}

// Sets the threshold that HaveMemory compares against. It lies above the number in the setting's
// name: with RAM_2048 the device must report at least 2500, so 2000 is too little. None gives 0
// and sets no practical limit.
void AdsManager::GetRam()
{
    deviceMem = platform::SystemInfo::SystemMemorySize();
    switch (Memory)
    {
    case Ram::None: deviceMemNeeded = 0; break;
    case Ram::RAM_1024: deviceMemNeeded = 1500; break;
    case Ram::RAM_2048: deviceMemNeeded = 2500; break;
    case Ram::RAM_3072: deviceMemNeeded = 3500; break;
    }
}

bool AdsManager::HaveMemory() const
{
    return deviceMem >= deviceMemNeeded;
}

// --- Orders ---

void AdsManager::AssignOrder()
{
    // The lists are replaced one after the other, so a missing rewarded order throws when the
    // interstitial list is already new.
    interstitialOrder = Parse(RequireOrder(InterstitalAdsOrder, "InterstitalAdsOrder"));
    rewardedOrder = Parse(RequireOrder(RewardedAdsOrder, "RewardedAdsOrder"));
}

void AdsManager::UpdateList()
{
    // Both orders are required whichever ad was asked for, so a missing rewarded order also ends
    // an interstitial request with an exception.
    Rewrite(interstitialOrder, RequireOrder(InterstitalAdsOrder, "InterstitalAdsOrder"), "InterstitalAdsOrder");
    Rewrite(rewardedOrder, RequireOrder(RewardedAdsOrder, "RewardedAdsOrder"), "RewardedAdsOrder");
}

// --- Interstitials ---

void AdsManager::ShowAds()
{
    if (Disable || NoAdsPurchased()) return;
    // The key marks that an interstitial has been requested before. It is written even when
    // FirstMissAd is off; when it is on, this first request shows nothing. ShowAppOpenAd waits for
    // the same key.
    if (!platform::Prefs::HasKey("FirstAdMiss"))
    {
        platform::Prefs::SetInt("FirstAdMiss", 1);
        if (FirstMissAd) return;
    }
    try
    {
        if (!ShowAds50Percent)
            InterstitialAds();
        else
        {
            // The toggle flips on every request, served or not, also when the request throws.
            const bool serve = showAdToggle;
            // Flipped before the call so that an exception cannot leave it unchanged. Starting
            // from true, requests are served, skipped, served and so on.
            showAdToggle = !showAdToggle;
            if (serve) InterstitialAds();
        }
    }
    catch (const std::exception& e)
    {
        LogException("ShowAds", e);
    }
}

void AdsManager::InterstitialAds()
{
    // App-open ads are held back from here on. If an ad is shown, this method leaves the flag off;
    // LoadingAds sets it again at the next reload.
    SetCanShowAppOpen(false);
    UpdateList();
    for (const AdsOrder& o : interstitialOrder)
    {
        if (o.Character == u'M')
        {
            if (auto* max = maxAdsManager.Get(); max && max->isInterstitialLoaded()) return max->ShowInterstitialAd();
        }
        else if (o.Character == u'I')
        {
            if (auto* lp = levelPlayAdsManager.Get(); lp && lp->isInterstitialLoaded()) return lp->ShowInterstitialAd();
        }
        else if (o.Character == u'A')
        {
            if (auto* google = googleAdsManager.Get(); google && google->isInterstitialLoaded())
                return google->ShowInterstitialAd();
        }
    }
    // Reached only when no listed network had an ad ready.
    HideAllBanners();
    SetCanShowAppOpen(true);
    LoadAd();
    LogEvent("Inter_Failed");
}

// --- Rewarded ---

void AdsManager::ShowRewardedAds()
{
    try
    {
        // Rewarded ads check neither Disable nor the removal purchase, so players who removed ads
        // can still earn rewards.
        RewardedAds(nullptr);
    }
    catch (const std::exception& e)
    {
        LogException("ShowRewardedAds", e);
    }
}

void AdsManager::ShowRewardedAds(std::function<void()> rewardedAction)
{
    try
    {
        // Adapts an action without arguments to the bool callback. It runs only for an earned
        // reward, and an empty function is tolerated.
        RewardedAds([rewardedAction = std::move(rewardedAction)](bool earned) {
            if (earned && rewardedAction) rewardedAction();
        });
    }
    catch (const std::exception& e)
    {
        LogException("ShowRewardedAds", e);
    }
}

void AdsManager::RewardedAds(std::function<void(bool)> rewardedAction)
{
    SetCanShowAppOpen(false);
    UpdateList();
    // Holds its own copy of the action, because a network may call it after this method has
    // returned.
    auto callback = [rewardedAction](bool earned) {
        if (!earned) return;
        // Development counters: each granted reward must reach the game exactly once.
        platform::vendor::AdSandbox::Get().Rewards().HandedOver();
        if (rewardedAction) rewardedAction(true);
    };
    // Has to be a named variable: it then lives until the method returns, so the Show call inside
    // each return statement still runs within its scope. A temporary would end on this line.
    const platform::vendor::RewardLedger::Orchestrated requested(platform::vendor::AdSandbox::Get().Rewards());
    for (const AdsOrder& o : rewardedOrder)
    {
        if (o.Character == u'M')
        {
            if (auto* max = maxAdsManager.Get(); max && max->isRewardedLoaded()) return max->ShowRewardedAd(callback);
        }
        else if (o.Character == u'I')
        {
            if (auto* lp = levelPlayAdsManager.Get(); lp && lp->isRewardedLoaded()) return lp->ShowRewardedAd(callback);
        }
        else if (o.Character == u'A')
        {
            if (auto* google = googleAdsManager.Get())
            {
                // For the letter A, a loaded rewarded interstitial is preferred to a plain
                // rewarded ad.
                if (google->isRewardedInterLoaded()) return google->ShowRewardedInterstitialAd(callback);
                if (google->isRewardedLoaded()) return google->ShowRewardedAd(callback);
            }
        }
    }
    // With no ad ready the callback is not called, so the game learns nothing from it. Unlike the
    // interstitial path, banners stay visible.
    SetCanShowAppOpen(true);
    LoadAd();
    LogEvent("Rewarded_Failed");
}

// --- App-open ---

void AdsManager::ShowAppOpenAd()
{
    if (Disable || NoAdsPurchased()) return;
    // With FirstMissAd on, app-open ads wait until ShowAds has recorded its first request.
    if (FirstMissAd && !platform::Prefs::HasKey("FirstAdMiss")) return;
    try
    {
        AppOpenAds();
    }
    catch (const std::exception& e)
    {
        LogException("ShowAppOpenAd", e);
    }
}

void AdsManager::AppOpenAds()
{
    // A missing value counts as 0, so nothing is shown until StartUp has written the 1.
    if (platform::Prefs::GetInt("EnableAds", 0) != 1) return;
    // Google is asked first and MAX only if Google has nothing; the order strings play no part
    // here.
    if (auto* google = googleAdsManager.Get(); google && google->IsAppOpenAdAvailable())
    {
        google->ShowAppOpenAd();
        LogEvent("ad_impression_ADMOB_AppOpen");
    }
    else if (auto* max = maxAdsManager.Get(); max && max->IsAppOpenAdAvailable())
    {
        max->ShowAppOpenAd();
        LogEvent("ad_impression_MAX_HAppOpen");
    }
    else
    {
        SetCanShowAppOpen(true);
        LogEvent("AppOpen_Failed");
    }
}

// --- Banners ---

void AdsManager::ShowBanner()
{
    if (Disable || NoAdsPurchased()) return;
    try
    {
        // The Banner setting governs this path only; ShowNativeAd does not look at it.
        if (Banner != BannerType::None) BannerAds();
    }
    catch (const std::exception& e)
    {
        LogException("ShowBanner", e);
    }
}

void AdsManager::ShowNativeAd()
{
    if (Disable || NoAdsPurchased()) return;
    try
    {
        NativeBannerAds();
    }
    catch (const std::exception& e)
    {
        LogException("ShowNativeAd", e);
    }
}

void AdsManager::BannerAds()
{
    if (auto* google = googleAdsManager.Get()) google->ShowBanner();
}

void AdsManager::NativeBannerAds()
{
    if (auto* google = googleAdsManager.Get()) google->ShowNativeBanner();
}

void AdsManager::HideAllBanners()
{
    if (auto* google = googleAdsManager.Get())
    {
        google->HideNativeBanner();
        google->HideBanner();
    }
    if (auto* max = maxAdsManager.Get())
    {
        max->HideBanner();
        max->HideNativeBanner();
    }
    if (auto* lp = levelPlayAdsManager.Get()) lp->HideBanner();
}

// --- Reloading ---

void AdsManager::LoadAd()
{
    // A pending reload is replaced, so a burst of requests leads to one. Requests at 0 s and 0.6 s
    // load ads at about 1.6 s.
    if (m_loading) StopCoroutine(m_loading);
    m_loading = StartCoroutine(LoadingAds());
    // Every reload request sets the time scale back to 1, which also ends a pause or slow motion
    // made through it.
    platform::Time::SetTimeScale(1);
}

void AdsManager::ClearMemory()
{
    platform::CollectGarbage();
    platform::Resources::UnloadUnusedAssets();
}

platform::Routine AdsManager::LoadingAds()
{
    ClearMemory();
    // Real time: a reload requested under a paused game still happens.
    const double due = platform::Time::RealtimeSinceStartup() + 1.0;
    // A named awaiter: GCC 12 destroys temporaries of a co_await expression twice.
    platform::WaitUntil waited([due] { return platform::Time::RealtimeSinceStartup() >= due; });
    co_await waited;
    SetCanShowAppOpen(true);
    // Read once after the wait. A removal purchase skips interstitial and app-open ads below,
    // while rewarded ads are still loaded. Each load is requested only if that kind of ad is not
    // ready yet.
    const bool removed = NoAdsPurchased();
    if (auto* google = googleAdsManager.Get())
    {
        if (!removed && !google->isInterstitialLoaded()) google->LoadInterstitialAd();
        if (!google->isRewardedInterLoaded()) google->LoadRewardedInterstitialAd();
        if (!google->isRewardedLoaded()) google->LoadRewardedAd();
        if (!removed && !google->IsAppOpenAdAvailable()) google->LoadAppOpenAd();
    }
    if (auto* lp = levelPlayAdsManager.Get())
    {
        if (!removed && !lp->isInterstitialLoaded()) lp->LoadInterstitial();
        if (!lp->isRewardedLoaded()) lp->LoadRewarded();
    }
    // The memory limit applies to MAX alone; Google and LevelPlay load regardless.
    if (HaveMemory())
        if (auto* max = maxAdsManager.Get())
        {
            if (!removed && !max->isInterstitialLoaded()) max->LoadInterstitial();
            if (!max->isRewardedLoaded()) max->LoadRewardedAd();
            if (!removed && !max->IsAppOpenAdAvailable()) max->LoadAppOpenAd();
        }
}

void AdsManager::SetCanShowAppOpen(bool value)
{
    // The flag is kept on the Google manager, so without that manager the call has no effect.
    if (auto* google = googleAdsManager.Get()) google->CanShowAppOpen = value;
}

// --- Removal and links ---

void AdsManager::RemoveAds()
{
    // Stored first, so that any check made from here on already sees the removal.
    platform::Prefs::SetInt("RemoveAds", 1);
    if (auto* google = googleAdsManager.Get())
    {
        google->DestroyBanner();
        google->DestroyNativeBanner();
    }
    if (auto* max = maxAdsManager.Get())
    {
        max->DestroyBanner();
        max->DestroyNativeBanner();
    }
    // The LevelPlay banner is hidden, whereas those of Google and MAX are destroyed.
    if (auto* lp = levelPlayAdsManager.Get()) lp->HideBanner();
    StartCoroutine(ShowBannerLater(1));
}

platform::Routine AdsManager::ShowBannerLater(float seconds)
{
    co_await platform::WaitForSeconds(seconds);
    // ShowBanner checks Disable and the removal when the wait is over, not when it was requested.
    ShowBanner();
}

bool AdsManager::NoAdsPurchased() const
{
    // Read from the preferences on each call, so a purchase counts at once; any value other than 0
    // means removed.
    return platform::Prefs::GetInt("RemoveAds", 0) != 0;
}

void AdsManager::RateUs()
{
    // Does nothing without a loader or an Android asset. PackageName comes from the asset or its
    // text file, as AssignIds does not change it.
    if (auto* loader = AdsConfigLoader::Instance(); loader && loader->adsConfigAndroid)
        platform::Application::OpenURL(StorePageLink + loader->adsConfigAndroid->PackageName);
}

void AdsManager::MoreGames()
{
    RateUs();
}

void AdsManager::OpenPrivacyPolicy()
{
    if (auto* loader = AdsConfigLoader::Instance(); loader && loader->adsConfigAndroid)
        platform::Application::OpenURL(loader->adsConfigAndroid->PrivacyPolicy);
}
} // namespace TovikAds
