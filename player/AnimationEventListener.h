#pragma once
// Receives the hero's animation events ("EventTrigger" with a text argument) and hands them to
// whichever trigger table is plugged in: the active ability's or the fire being put out.
#include "platform/runtime/Component.h"

#include <string_view>

namespace game
{
class AnimationEventTriggers;

class AnimationEventListener : public platform::Component
{
public:
    // --- Run-time state ---
    /// The table in charge; empty drops the events.
    platform::Ref<AnimationEventTriggers> m_CurrentTrigger;

    // --- Operations ---
    void EventTrigger(std::string_view str);

    void Awake() override;
};
} // namespace game
