/*
 * Registers the first instance to wake; later ones leave it in place.
 */
#include "ads/NativeAdsManager.h"

namespace TovikAds
{
void NativeAdsManager::Awake()
{
    if (!_Instance) _Instance = this;
}
} // namespace TovikAds
