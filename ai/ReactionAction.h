#pragma once
#include "ai/AIAction.h"

#include <string>

namespace game
{
/// Once per reaction: plays the reaction animations and shows the alert marker.
class ReactionAction : public AIAction
{
public:
    // --- Editor values ---
    /// Play once per visit of the state (else again whenever the last reaction ended).
    bool SingleReactionState = true;
    /// States cross-faded to (fixed 0.1 s); empty plays nothing.
    std::string ReactionAnimationName;
    std::string ReactionFacialAnimationName;

    void Act(AIController& controller) override;
};
} // namespace game
