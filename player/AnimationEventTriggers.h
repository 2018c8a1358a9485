#pragma once
// A table of named callbacks that an ability or an interactable plugs into the hero's animation
// event listener while it is in charge.
#include "player/AnimationEvents.h"

#include "platform/runtime/Component.h"

#include <string_view>
#include <vector>

namespace game
{
class AnimationEventTriggers : public platform::Component
{
public:
    // --- Editor values ---
    std::vector<AnimationEvents> AnimationCallBacks;

    // --- Operations ---
    /// Runs the first callback named exactly `str`; nothing when none is.
    void EventTrigger(std::string_view str);
    /// Shakes the gameplay camera with strength `p`, for the editor-bound callbacks.
    void CameraShake(float p);
};
} // namespace game
