/*
 * Swaps the banner for the native banner while the component is enabled and swaps back when it is
 * disabled. Both directions set the NativeAdsManager flags first, then call the adapters; each
 * service is skipped when absent.
 */
#include "ads/NativeAdsController.h"

#include "ads/AdsManager.h"
#include "ads/GoogleAdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "ads/NativeAdsManager.h"

namespace TovikAds
{
void NativeAdsController::OnEnable()
{
    if (auto* native = NativeAdsManager::Instance())
    {
        // The flags must change before ShowNativeAd, because an adapter such as MaxAdsManager
        // refuses a native banner while CanShowNative is false.
        native->CanShowBanner = false;
        native->CanShowNative = true;
    }
    if (auto* google = GoogleAdsManager::Instance()) google->HideBanner();
    if (auto* max = MaxAdsManager::Instance()) max->HideBanner();
    if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
    if (auto* ads = AdsManager::Instance()) ads->ShowNativeAd();
}

void NativeAdsController::OnDisable()
{
    if (auto* native = NativeAdsManager::Instance())
    {
        // CanShowBanner must be true again before ShowBanner below, or the request would be
        // refused.
        native->CanShowBanner = true;
        native->CanShowNative = false;
    }
    if (auto* ads = AdsManager::Instance()) ads->ShowBanner();
    if (auto* google = GoogleAdsManager::Instance()) google->HideNativeBanner();
    if (auto* max = MaxAdsManager::Instance()) max->HideNativeBanner();
}
} // namespace TovikAds
