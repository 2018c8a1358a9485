#pragma once
// The ad orchestrator, as far as the game's front end reaches it. The networks, gates and start-up
// come with the rest of the ad package; until then no instance exists in any scene.
#include "platform/runtime/Component.h"

#include <functional>

namespace TovikAds
{
class AdsManager : public platform::Component
{
public:
    /// The registered orchestrator, else the first active one in the loaded scenes, else nullptr.
    static AdsManager* Instance();

    // --- Requests ---
    /// Interstitial request.
    void ShowAds();
    /// Rewarded request without a reward action.
    void ShowRewardedAds();
    /// Rewarded request; `rewardedAction` runs once the reward is earned.
    void ShowRewardedAds(std::function<void()> rewardedAction);

    // --- Links and flags ---
    void OpenPrivacyPolicy();
    /// Whether "RemoveAds" holds a non-zero value (absent reads as 0).
    bool NoAdsPurchased() const;

    /// Claims the slot when it is empty.
    void Awake() override;

private:
    static inline platform::Ref<AdsManager> _Instance;
};
} // namespace TovikAds
