#pragma once
// Development counters of rewarded ads: every reward a network grants should reach the game's reward
// action exactly once. Networks report each reward they grant; the orchestrator reports each reward it
// hands to the game while that report is being delivered.
#include <cstdint>

namespace platform::vendor
{
class RewardLedger
{
public:
    /// Marks rewarded shows started while the object lives as the game's own (not a direct test show).
    class Orchestrated
    {
    public:
        explicit Orchestrated(RewardLedger& ledger) : m_ledger(ledger) { ++m_ledger.m_orchestrating; }
        ~Orchestrated() { --m_ledger.m_orchestrating; }
        Orchestrated(const Orchestrated&) = delete;
        Orchestrated& operator=(const Orchestrated&) = delete;

    private:
        RewardLedger& m_ledger;
    };

    bool Orchestrating() const { return m_orchestrating > 0; }

    // --- Networks ---
    /// A network grants a reward; its events are delivered until EndReward.
    void BeginReward(bool orchestrated);
    void EndReward();

    // --- The orchestrator ---
    /// A reward reached the game.
    void HandedOver();

    /// Rewards granted for the game's own shows.
    int64_t Granted() const { return m_granted; }
    /// Rewards that reached the game more than once, or without a grant.
    int64_t Duplicated() const { return m_duplicated; }
    /// Granted rewards of the game's own shows that never reached it.
    int64_t Lost() const { return m_lost; }

private:
    int m_orchestrating = 0;
    bool m_delivering = false;
    bool m_deliveringOrchestrated = false;
    int m_handedThisReward = 0;
    int64_t m_granted = 0;
    int64_t m_duplicated = 0;
    int64_t m_lost = 0;
};
} // namespace platform::vendor
