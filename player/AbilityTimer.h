#pragma once
// An ability that stays active for a fixed time after a press; held, it re-activates itself
// while uses remain.
#include "player/Ability.h"

#include "platform/runtime/Routine.h"

namespace game
{
class AbilityTimer : public Ability
{
public:
    // --- Editor values ---
    /// [Units: s]
    float m_AbilityTime = 10;

    // --- Run-time state ---
    platform::Coroutine m_TimerRoutine;
    /// Seconds left. [Units: s]
    float timer = 0;

    void CheckInput() override;
    void Activate() override;
    void Deactivate() override;

private:
    platform::Routine Countdown();
};
} // namespace game
