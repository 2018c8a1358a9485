#pragma once
// The running engine's units, wired together: the runtime's own sources reach them here, game code
// goes through Engine.h.
#include "platform/runtime/Engine.h"
#include "platform/runtime/detail/Clock.h"
#include "platform/runtime/detail/FrameLoop.h"
#include "platform/runtime/detail/Lifecycle.h"
#include "platform/runtime/detail/PhaseTable.h"
#include "platform/runtime/detail/SceneLoader.h"
#include "platform/runtime/detail/Scheduler.h"

#include <functional>
#include <vector>

namespace platform::detail
{
struct Runtime
{
    explicit Runtime(const EngineConfig& config);
    /// The running engine's. Precondition: an engine exists.
    static Runtime& Current();

    Clock clock;
    Lifecycle lifecycle{clock};
    Scheduler scheduler{clock};
    PhaseTable phases;
    SceneLoader scenes;
    FrameLoop loop;
    std::vector<std::function<void()>> startupHooks;
    bool shutDown = false;
};
} // namespace platform::detail
