#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

namespace game
{
/// The first transition: hands over to the start screen after the splash has been seen.
class SplashScreen : public platform::Component
{
public:
    // --- Editor values ---
    /// The splash scene's own loading indicator.
    platform::Ref<platform::GameObject> loading;

    void Start() override;

    /// Seconds of game time before the start screen begins loading. [Units: s]
    static constexpr float kDelay = 10;
};
} // namespace game
