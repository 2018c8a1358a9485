#pragma once
#include "ads/Singleton.h"

#include <string>

namespace TovikAds
{
/// Store-page hand-off; nothing in the game calls it on this platform.
class AppstoreHandler : public Singleton<AppstoreHandler>
{
public:
    void openAppInStore(const std::string& appID);
    void appstoreClosed();
};
} // namespace TovikAds
