/*
 * Counts hand-overs between the start and end of a reward, then settles losses and duplicates at
 * the end.
 */
#include "platform/vendor/RewardLedger.h"

namespace platform::vendor
{
void RewardLedger::BeginReward(bool orchestrated)
{
    m_delivering = true;
    m_deliveringOrchestrated = orchestrated;
    m_handedThisReward = 0;
    if (orchestrated) ++m_granted;
}

void RewardLedger::EndReward()
{
    if (m_deliveringOrchestrated && m_handedThisReward == 0) ++m_lost;
    // The first hand-over is the rightful one: three for one reward add two duplicates.
    if (m_handedThisReward > 1) m_duplicated += m_handedThisReward - 1;
    m_delivering = false;
    m_deliveringOrchestrated = false;
}

void RewardLedger::HandedOver()
{
    if (!m_delivering)
    {
        ++m_duplicated;
        return;
    }
    ++m_handedThisReward;
}
} // namespace platform::vendor
