/*
 * Looks up the ads orchestrator afresh on every call and forwards to it if there is one, so
 * callers need no check and hold no pointer.
 */
#include "core/Mev_AdsCalling.h"

#include "ads/AdsManager.h"

namespace game
{
void Mev_AdsCalling::ShowAds()
{
    if (auto* ads = TovikAds::AdsManager::Instance()) ads->ShowAds();
}

void Mev_AdsCalling::ShowRewarded()
{
    if (auto* ads = TovikAds::AdsManager::Instance()) ads->ShowRewardedAds();
}

void Mev_AdsCalling::PrivacyPolicy()
{
    if (auto* ads = TovikAds::AdsManager::Instance()) ads->OpenPrivacyPolicy();
}

bool Mev_AdsCalling::isAdsPurchased()
{
    auto* ads = TovikAds::AdsManager::Instance();
    return ads ? ads->NoAdsPurchased() : true;
}
} // namespace game
