#pragma once
#include "platform/runtime/Component.h"

namespace game
{
/// Start-up hook that brings in the services every scene relies on (loading, white flash, audio).
class GameEssentials : public platform::Component
{
public:
    /// Registered as an engine start-up hook: instantiates the built-in template "GameEssentials"
    /// at the origin before the first scene loads. The copy keeps itself alive.
    static void OnRuntimeInitialized();
};
} // namespace game
