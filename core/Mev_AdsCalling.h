#pragma once
// The game's only way to ask for ads. Works without the ad package: with no orchestrator the
// requests do nothing.

namespace game
{
class Mev_AdsCalling
{
public:
    /// Asks the orchestrator for an interstitial; its gates decide whether one shows.
    static void ShowAds();
    /// Asks for a rewarded ad with no reward action; returns before any ad shows, so callers grant
    /// their reward at once.
    static void ShowRewarded();
    static void PrivacyPolicy();
    /// Whether ads were removed; true while no orchestrator exists.
    static bool isAdsPurchased();
};
} // namespace game
