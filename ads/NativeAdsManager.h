#pragma once
// The switch between the banner and the native banner, tested by the adapters before they request one.
#include "platform/runtime/Component.h"

namespace TovikAds
{
class NativeAdsManager : public platform::Component
{
public:
    bool CanShowBanner = true;
    bool CanShowNative = true;

    /// The recorded instance only; the scene is not searched.
    static NativeAdsManager* Instance() { return _Instance.Get(); }
    void Awake() override;

private:
    static inline platform::Ref<NativeAdsManager> _Instance;
};
} // namespace TovikAds
