#pragma once
// One named callback that an animation event can reach.
#include "platform/runtime/Event.h"

#include <string>

namespace game
{
struct AnimationEvents
{
    /// The event name the clip passes.
    std::string EventCallBack;
    platform::Signal<> OnEventCallBack;
};
} // namespace game
