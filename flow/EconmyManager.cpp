/*
 * Keeps the coin balance in the preferences, not in a member, so each read sees the stored value.
 * SetCoins is the one place here that writes it and updates the labels.
 */
#include "flow/EconmyManager.h"

#include "core/Mev_AdsCalling.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Prefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace game
{
int EconmyManager::Coins() const
{
    return platform::Prefs::GetInt(kCoins, 0);
}

void EconmyManager::SetCoins(int value)
{
    // Summed in 64 bits so the addition can't overflow: 2147483647 + 150 is clamped back to
    // 2147483647.
    const int64_t sum = static_cast<int64_t>(Coins()) + value;
    const int balance = static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    platform::Prefs::SetInt(kCoins, balance);
    const std::string label = std::to_string(balance);
    for (const auto& text : m_CoinsText)
        if (text) text->text = label;
}

bool EconmyManager::HasCoins(int coins)
{
    const int balance = Coins();
    if (balance < coins && NotEnoughCoinsPanel) NotEnoughCoinsPanel->SetActive(true);
    return balance >= coins;
}

void EconmyManager::RewardedCoins()
{
    Mev_AdsCalling::ShowRewarded();
    SetCoins(kRewardedCoins);
}
} // namespace game
