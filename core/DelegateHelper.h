#pragma once
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"

namespace game
{
class DelegateHelper
{
public:
    /// Starts every subscriber of `del` in order (each runs to its first wait before the next is
    /// called) and completes when all their tasks have; fails afterwards if any of them failed.
    /// A subscriber that throws while being called fails the result at once, and later
    /// subscribers are not called.
    static platform::Task<void> WhenAllDelegates(const platform::Delegate<platform::Task<void>()>& del);
};
} // namespace game
