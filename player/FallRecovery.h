#pragma once
// A hero who falls below the city is put back where he last stood on solid ground, behind a
// white flash, instead of falling for good.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <deque>

namespace game
{
class CharacterController;

/// Sits on the hero next to CharacterController.
class FallRecovery : public platform::Component
{
public:
    // --- Editor values ---
    /// Below this height the hero counts as lost. [Units: m]
    float fallHeight = -25;
    /// Delay passed to the flash; the hero moves back at its white moment. [Units: s]
    float flashDelay = 1;
    /// The hero goes back to where he stood this long before he last had ground, so not onto
    /// the very edge he slipped off. [Units: s]
    float safeLag = 0.5f;

    // --- Run-time state ---
    /// Where the hero stood on ground that was not water, `safeLag` before he last did.
    platform::Vector3 lastSafePosition{0};
    bool hasSafePosition = false;
    /// A recovery is under way (waiting for the flash's white moment).
    bool recovering = false;

    /// Puts the hero back on his last safe ground and stops him.
    void Recover();

    void Start() override;
    void FixedUpdate() override;

private:
    struct Footing
    {
        double time;
        platform::Vector3 position;
    };
    platform::Ref<CharacterController> m_controller;
    /// Grounded positions of the last `safeLag`, oldest first.
    std::deque<Footing> m_trail;
};
} // namespace game
