#include "ads/AdsManager.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"

namespace TovikAds
{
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

// No ad network is wired in yet: nothing is shown and no reward is granted.
void AdsManager::ShowAds()
{
    platform::Log::Info("AdsManager: no ad network available; interstitial not shown");
}

void AdsManager::ShowRewardedAds()
{
    ShowRewardedAds(nullptr);
}

void AdsManager::ShowRewardedAds(std::function<void()>)
{
    platform::Log::Info("AdsManager: no ad network available; rewarded ad not shown");
}

void AdsManager::OpenPrivacyPolicy()
{
    platform::Log::Info("AdsManager: no ad configuration loaded; privacy policy link unknown");
}

bool AdsManager::NoAdsPurchased() const
{
    return platform::Prefs::GetInt("RemoveAds", 0) != 0;
}
} // namespace TovikAds
