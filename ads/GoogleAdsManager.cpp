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

#include <sstream>

namespace TovikAds
{
using platform::vendor::AdFormat;
using platform::vendor::BannerPosition;
using Events = platform::vendor::SandboxAdNetwork::ShowEvents;

namespace
{
// [Units: s, real time] Hand-over to the next network of a banner chain.
constexpr double kChainDelay = 0.1;

std::string PaidText(const std::string& sentence, const std::string& currency, int64_t value)
{
    // The format has no closing parenthesis.
    return sentence + " (currency: " + currency + ", value: " + std::to_string(value);
}

AdsManager* Orchestrator()
{
    return AdsManager::Instance();
}

void Reload()
{
    if (auto* ads = Orchestrator()) ads->LoadAd();
}

platform::Vector2 BannerSize()
{
    const auto* ads = Orchestrator();
    if (ads && ads->Banner == AdsManager::BannerType::LargeBanner)
    {
        // Anchored adaptive: the screen's width in dp, a height that suits it.
        const float dpScale = std::max(1.0f, platform::Screen::Dpi() / 160.0f);
        const float width = static_cast<float>(platform::Screen::Width()) / dpScale;
        return {width, std::clamp(width * 0.15f, 50.0f, 90.0f)};
    }
    return DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet ? platform::Vector2{468, 90}
                                                                          : platform::Vector2{320, 50};
}

platform::Vector2 NativeSize()
{
    return DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet ? platform::Vector2{400, 400}
                                                                          : platform::Vector2{300, 250};
}
} // namespace

GoogleAdsManager::GoogleAdsManager() : NetworkAdapter("A", "AdMob") {}

GoogleAdsManager* GoogleAdsManager::Instance()
{
    if (GoogleAdsManager* registered = _Instance.Get()) return registered;
    _Instance = platform::FindObjectOfType<GoogleAdsManager>();
    return _Instance.Get();
}

void GoogleAdsManager::Awake()
{
    if (!_Instance) _Instance = this;
}

void GoogleAdsManager::Start()
{
    Client().pauseAppWhileFullScreen = true;
}

void GoogleAdsManager::Print(const std::string& text) const
{
    if (DebugMode) platform::Log::Info(text);
}

void GoogleAdsManager::ClearMemory()
{
    platform::CollectGarbage();
    platform::Resources::UnloadUnusedAssets();
}

bool GoogleAdsManager::LowMemory() const
{
    const auto* ads = Orchestrator();
    return ads && !ads->HaveMemory();
}

std::string GoogleAdsManager::Unit(AdFormat format) const
{
    const AdsConfigAndroid* c = Config();
    if (!c) return {};
    const bool low = LowMemory();
    switch (format)
    {
    case AdFormat::Interstitial: return low ? c->LowInterstitialID : c->InterstitialID;
    case AdFormat::Rewarded: return c->RewardedID;
    case AdFormat::RewardedInterstitial: return c->RewardedInterstitial;
    case AdFormat::AppOpen: return low ? c->LowAppOpenID : c->AppOpenID;
    case AdFormat::Banner: return low ? c->LowBanner : c->BannerID;
    case AdFormat::NativeBanner: return low ? c->LowNativeBanner : c->NativeBanner;
    }
    return {};
}

// --- Start-up ---

void GoogleAdsManager::Init()
{
    InitializeAdmob();
    InitializeAppOpen();
}

void GoogleAdsManager::InitializeAdmob()
{
    Client().testDevices = {"SIMULATOR"};
    platform::Engine* engine = &platform::Engine::Get();
    platform::Ref<GoogleAdsManager> self = this;
    // The library completes on its own thread; the work waits for the main thread.
    Client().Initialize([engine, self] {
        engine->PostToMainThread([self] {
            if (!self) return;
            self->Print("Initialization complete.");
            self->LoadAppOpenAd();
        });
    });
}

void GoogleAdsManager::InitializeAppOpen()
{
    m_watchingAppState = true;
}

void GoogleAdsManager::OnApplicationFocus(bool focus)
{
    if (!m_watchingAppState) return;
    Print(std::string("App State is ") + (focus ? "Foreground" : "Background"));
    if (focus && CanShowAppOpen)
        if (auto* ads = Orchestrator()) ads->ShowAppOpenAd();
}

// --- Banner ---

void GoogleAdsManager::ShowBanner()
{
    const auto* ads = Orchestrator();
    if (ads && ads->BannerBehaviourOnHide == AdsManager::BannerBehavior::HideBanner && Client().HasBanner(AdFormat::Banner))
        Client().ShowBanner(AdFormat::Banner);
    else
        RequestBanner();
}

void GoogleAdsManager::HideBanner() { Client().HideBanner(AdFormat::Banner); }
void GoogleAdsManager::DestroyBanner() { Client().DestroyBanner(AdFormat::Banner); }

void GoogleAdsManager::RequestBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowBanner) return;
    const std::string unit = Unit(AdFormat::Banner);
    if (unit.empty())
    {
        BannerFallback();
        return;
    }
    ClearMemory();
    LoadBannerView(AdFormat::Banner, unit, false);
}

void GoogleAdsManager::RequestSecondBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowBanner) return;
    const AdsConfigAndroid* c = Config();
    const std::string unit = c ? c->LowBanner : std::string();
    if (unit.empty())
    {
        BannerFallback();
        return;
    }
    LoadBannerView(AdFormat::Banner, unit, true);
}

void GoogleAdsManager::LoadBannerView(AdFormat format, const std::string& unit, bool secondAttempt)
{
    const bool native = format == AdFormat::NativeBanner;
    Client().DestroyBanner(format);
    LoadBannerAt(format, unit, native ? BannerPosition::BottomLeft : BannerPosition::Top,
                 native ? NativeSize() : BannerSize(), [this, native, secondAttempt](bool ok) {
                     if (!ok)
                     {
                         Print("Banner ad failed to load with error: No fill");
                         if (native)
                             secondAttempt ? NativeBannerFallback() : RequestSecondNativeBanner();
                         else
                             secondAttempt ? BannerFallback() : RequestSecondBanner();
                         return;
                     }
                     Print("Banner ad loaded.");
                     auto* max = MaxAdsManager::Instance();
                     if (native)
                     {
                         if (max) max->HideNativeBanner();
                         Analytics("ad_impression_ADMOB_N_Banner");
                         return;
                     }
                     if (max) max->HideBanner();
                     if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
                     Analytics("ad_impression_ADMOB_Banner");
                 });
}

void GoogleAdsManager::BannerFallback()
{
    AfterRealtime(kChainDelay, [this] {
        HideBanner();
        DestroyBanner();
        if (auto* lp = LevelPlayAdsManager::Instance()) lp->ShowBanner();
    });
}

// --- Native banner ---

void GoogleAdsManager::ShowNativeBanner()
{
    const auto* ads = Orchestrator();
    if (ads && ads->NativeBehaviourOnHide == AdsManager::NativeBehavior::HideNative &&
        Client().HasBanner(AdFormat::NativeBanner))
        Client().ShowBanner(AdFormat::NativeBanner);
    else
        RequestNativeBanner();
}

void GoogleAdsManager::HideNativeBanner() { Client().HideBanner(AdFormat::NativeBanner); }
void GoogleAdsManager::DestroyNativeBanner() { Client().DestroyBanner(AdFormat::NativeBanner); }
bool GoogleAdsManager::NativeStatus() const { return Client().HasBanner(AdFormat::NativeBanner); }

void GoogleAdsManager::RequestNativeBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowNative) return;
    const std::string unit = Unit(AdFormat::NativeBanner);
    if (unit.empty())
    {
        NativeBannerFallback();
        return;
    }
    LoadBannerView(AdFormat::NativeBanner, unit, false);
}

void GoogleAdsManager::RequestSecondNativeBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowNative) return;
    const AdsConfigAndroid* c = Config();
    const std::string unit = c ? c->LowNativeBanner : std::string();
    if (unit.empty())
    {
        NativeBannerFallback();
        return;
    }
    LoadBannerView(AdFormat::NativeBanner, unit, true);
}

void GoogleAdsManager::NativeBannerFallback()
{
    AfterRealtime(kChainDelay, [this] {
        HideNativeBanner();
        DestroyNativeBanner();
        if (auto* max = MaxAdsManager::Instance(); max && max->CanLoadNativeBanner()) max->ShowNativeBanner();
    });
}

// --- Full-screen formats ---

void GoogleAdsManager::LoadFullScreenAd(AdFormat format, const std::string& unit, const std::string& name,
                                        std::function<void(bool)> loaded)
{
    m_units[format] = unit;
    platform::Ref<GoogleAdsManager> self = this;
    Client().Load(format, unit, [self, name, loaded](const std::string& error) {
        if (!self) return;
        if (error.empty())
            self->Print(name + " loaded.");
        else
            self->Print(name + " failed to load with error: " + error);
        if (loaded) loaded(error.empty());
    });
}

void GoogleAdsManager::Show(AdFormat format, Events events)
{
    auto it = m_units.find(format);
    if (it == m_units.end()) return;
    Client().Show(format, it->second, std::move(events));
}

void GoogleAdsManager::LoadInterstitialAd()
{
    const std::string unit = Unit(AdFormat::Interstitial);
    if (unit.empty())
    {
        m_units.erase(AdFormat::Interstitial);
        return;
    }
    LoadFullScreenAd(AdFormat::Interstitial, unit, "Interstitial ad", {});
}

bool GoogleAdsManager::isInterstitialLoaded() const
{
    auto it = m_units.find(AdFormat::Interstitial);
    return it != m_units.end() && Ready(AdFormat::Interstitial, it->second);
}

void GoogleAdsManager::ShowInterstitialAd()
{
    if (!isInterstitialLoaded()) return;
    platform::Ref<GoogleAdsManager> self = this;
    Events e;
    e.opened = [self] {
        if (!self) return;
        self->Print("Interstitial ad opening.");
        self->CanShowAppOpen = false;
        Analytics("ADMOB_Inter_Shown");
    };
    e.impression = [self] { if (self) self->Print("Interstitial ad recorded an impression."); };
    e.paid = [self](const std::string& currency, int64_t value) {
        if (self) self->Print(PaidText("Interstitial ad received a paid event.", currency, value));
    };
    e.closed = [self] {
        if (!self) return;
        self->Print("Interstitial ad closed.");
        Reload();
        Analytics("ADMOB_Inter_End");
    };
    e.failed = [self](const std::string& error) {
        if (!self) return;
        self->Print("Interstitial ad failed to show with error: " + error);
        Reload();
        Analytics("ADMOB_Inter_Error");
    };
    Show(AdFormat::Interstitial, std::move(e));
}

void GoogleAdsManager::LoadRewardedAd()
{
    if (LowMemory()) return;
    m_units.erase(AdFormat::Rewarded);
    RewardedLoaded = false;
    const std::string unit = Unit(AdFormat::Rewarded);
    if (unit.empty()) return;
    platform::Ref<GoogleAdsManager> self = this;
    LoadFullScreenAd(AdFormat::Rewarded, unit, "Rewarded ad", [self](bool ok) {
        if (self) self->RewardedLoaded = ok;
    });
}

bool GoogleAdsManager::isRewardedLoaded() const { return RewardedLoaded; }

void GoogleAdsManager::ShowRewardedAd(std::function<void(bool)> callback)
{
    if (LowMemory()) return;
    rewardCallback = std::move(callback);
    if (!RewardedLoaded || !m_units.contains(AdFormat::Rewarded))
    {
        if (rewardCallback) rewardCallback(false);
        return;
    }
    platform::Ref<GoogleAdsManager> self = this;
    Events e;
    e.opened = [self] {
        if (!self) return;
        self->Print("Rewarded ad opening.");
        self->RewardedLoaded = false;
        self->CanShowAppOpen = false;
        Analytics("ADMOB_Rewarded_Shown");
    };
    e.impression = [self] { if (self) self->Print("Rewarded ad recorded an impression."); };
    e.paid = [self](const std::string& currency, int64_t value) {
        if (self) self->Print(PaidText("Rewarded ad received a paid event.", currency, value));
    };
    e.rewarded = [self](double amount) {
        if (!self) return;
        if (self->rewardCallback) self->rewardCallback(true);
        std::ostringstream text;
        text << "Rewarded ad granted a reward: " << amount;
        self->Print(text.str());
    };
    e.closed = [self] {
        if (!self) return;
        self->Print("Rewarded ad closed.");
        self->RewardedLoaded = false;
        Reload();
        Analytics("ADMOB_Rewarded_End");
    };
    e.failed = [self](const std::string& error) {
        if (!self) return;
        self->Print("Rewarded ad failed to show with error: " + error);
        self->RewardedLoaded = false;
        if (self->rewardCallback) self->rewardCallback(false);
        Reload();
        Analytics("ADMOB_Reward_Error");
    };
    Show(AdFormat::Rewarded, std::move(e));
}

void GoogleAdsManager::LoadRewardedInterstitialAd()
{
    if (LowMemory()) return;
    m_units.erase(AdFormat::RewardedInterstitial);
    const std::string unit = Unit(AdFormat::RewardedInterstitial);
    if (unit.empty())
    {
        RewardedInterstitialLoaded = false;
        return;
    }
    platform::Ref<GoogleAdsManager> self = this;
    LoadFullScreenAd(AdFormat::RewardedInterstitial, unit, "Rewarded interstitial ad", [self](bool ok) {
        if (self) self->RewardedInterstitialLoaded = ok;
    });
}

bool GoogleAdsManager::isRewardedInterLoaded() const { return RewardedInterstitialLoaded; }

void GoogleAdsManager::ShowRewardedInterstitialAd(std::function<void(bool)> callback)
{
    if (LowMemory()) return;
    rewardCallback = std::move(callback);
    if (!RewardedInterstitialLoaded || !m_units.contains(AdFormat::RewardedInterstitial))
    {
        if (rewardCallback) rewardCallback(false);
        Print("Rewarded Interstitial ad is not ready yet.");
        return;
    }
    platform::Ref<GoogleAdsManager> self = this;
    Events e;
    e.opened = [self] {
        if (!self) return;
        self->Print("Rewarded intersitial ad opening.");
        self->RewardedInterstitialLoaded = false;
        self->CanShowAppOpen = false;
        Analytics("ADMOB_Rewarded_Shown");
    };
    e.impression = [self] { if (self) self->Print("Rewarded intersitial ad recorded an impression."); };
    e.paid = [self](const std::string& currency, int64_t value) {
        if (self) self->Print(PaidText("Rewarded intersitial ad received a paid event.", currency, value));
    };
    e.rewarded = [self](double amount) {
        if (!self) return;
        if (self->rewardCallback) self->rewardCallback(true);
        std::ostringstream text;
        text << "Rewarded interstitial granded a reward: " << amount;
        self->Print(text.str());
    };
    e.closed = [self] {
        if (!self) return;
        self->Print("Rewarded intersitial ad closed.");
        self->RewardedInterstitialLoaded = false;
        Reload();
        Analytics("ADMOB_Rewarded_End");
    };
    e.failed = [self](const std::string& error) {
        if (!self) return;
        self->Print("Rewarded intersitial ad failed to show with error: " + error);
        self->RewardedInterstitialLoaded = false;
        if (self->rewardCallback) self->rewardCallback(false);
        Reload();
        Analytics("ADMOB_Reward_Error");
    };
    Show(AdFormat::RewardedInterstitial, std::move(e));
}

void GoogleAdsManager::LoadAppOpenAd()
{
    Print("Requesting App Open ad.");
    ClearMemory();
    if (IsAppOpenAdAvailable()) return;
    DestroyAppOpenAd();
    const std::string unit = Unit(AdFormat::AppOpen);
    if (unit.empty()) return;
    platform::Ref<GoogleAdsManager> self = this;
    m_units[AdFormat::AppOpen] = unit;
    Client().Load(AdFormat::AppOpen, unit, [self](const std::string& error) {
        if (!self) return;
        if (!error.empty())
        {
            self->Print("App open ad failed to load with error: " + error);
            return;
        }
        self->Print("App Open ad loaded. Please background the app and return.");
        self->appOpenExpireTime = Clock::now() + self->APPOPEN_TIMEOUT;
    });
}

bool GoogleAdsManager::IsAppOpenAdAvailable() const
{
    auto it = m_units.find(AdFormat::AppOpen);
    return it != m_units.end() && Ready(AdFormat::AppOpen, it->second) && Clock::now() < appOpenExpireTime;
}

void GoogleAdsManager::DestroyAppOpenAd()
{
    if (auto it = m_units.find(AdFormat::AppOpen); it != m_units.end())
    {
        Client().Discard(AdFormat::AppOpen, it->second);
        m_units.erase(it);
    }
}

void GoogleAdsManager::ShowAppOpenAd()
{
    CanShowAppOpen = false;
    if (!IsAppOpenAdAvailable()) return;
    platform::Ref<GoogleAdsManager> self = this;
    Events e;
    e.opened = [self] {
        if (!self) return;
        self->Print("App open ad opened.");
        self->CanShowAppOpen = false;
        self->HideBanner();
        if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
        if (auto* max = MaxAdsManager::Instance()) max->HideBanner();
        Analytics("ADMOB_AppOpen_Shown");
    };
    e.impression = [self] { if (self) self->Print("App open ad recorded an impression."); };
    e.paid = [self](const std::string& currency, int64_t value) {
        if (self) self->Print(PaidText("App open ad received a paid event.", currency, value));
    };
    e.closed = [self] {
        if (!self) return;
        self->Print("App open ad closed.");
        Reload();
        if (auto* ads = Orchestrator()) ads->ShowBanner();
        Analytics("ADMOB_AppOpen_End");
    };
    e.failed = [self](const std::string& error) {
        if (!self) return;
        self->Print("App open ad failed to show with error: " + error);
        Reload();
        Analytics("ADMOB_AppOpen_Error");
    };
    Show(AdFormat::AppOpen, std::move(e));
}
} // namespace TovikAds
