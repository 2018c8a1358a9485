#pragma once
// The coin service: the balance in the persistent store and every coin label on screen.
#include "core/Singleton.h"
#include "platform/ui/Text.h"

#include <vector>

namespace platform
{
class GameObject;
}

namespace game
{
class EconmyManager : public Singleton<EconmyManager>
{
public:
    static constexpr const char* kCoins = "Coins";
    /// Coins a rewarded ad is traded for.
    static constexpr int kRewardedCoins = 150;

    // --- Editor values ---
    /// Shown when a purchase check fails.
    platform::Ref<platform::GameObject> NotEnoughCoinsPanel;

    // --- State ---
    /// The registered coin labels.
    std::vector<platform::Ref<platform::Text>> m_CoinsText;

    /// The stored balance (absent: 0).
    int Coins() const;
    /// ADDS `value` to the balance (0 only refreshes the labels), then rewrites every label. The
    /// balance saturates at the ends of its 32-bit range instead of wrapping.
    void SetCoins(int value);
    /// Whether the balance covers `coins`; shows NotEnoughCoinsPanel when it does not.
    bool HasCoins(int coins);
    /// Asks for a rewarded ad and grants the coins at once, whatever the ad does.
    void RewardedCoins();
};
} // namespace game
