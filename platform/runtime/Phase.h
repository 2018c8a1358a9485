#pragma once
// The player loop's phases in the order they run. Each phase has one owner (the engine itself or one
// system), so no order is left to creation order and no subsystem borrows another's slot.
#include <cstddef>
#include <cstdint>

namespace platform
{
enum class Phase : uint8_t
{
    // 1. OS events, then the frame's input state.
    WindowEvents,
    Input,
    // 3. Each physics step (Time::DeltaTime() is the step length).
    FixedUpdate,      ///< engine: pending Starts, then FixedUpdate
    PhysicsAnimation, ///< animators in physics mode
    Simulation,       ///< the physics simulation step
    Triggers,         ///< trigger enter and exit callbacks
    CameraRig,        ///< camera rigs that follow in physics steps
    // 4.-8.
    UIEvents,   ///< pointer events reach buttons
    Update,     ///< engine: pending Starts, then Update
    Routines,   ///< engine: game-time routines resume
    Navigation, ///< agents steer
    Animation,  ///< animators in frame mode
    LateUpdate, ///< engine
    Tasks,      ///< engine: real-time task continuations and main-thread posts
    // 9.
    Cursor,       ///< the window captures or frees the mouse
    PhysicsPoses, ///< bodies drawn interpolated between steps
    Rigs,         ///< animation rigs (aim constraints)
    Tweens,
    Camera, ///< the camera brain
    Audio,  ///< after the camera, so the listener stands where this frame's camera does
    Hud,
    Ads,     ///< full-screen ads and their timers
    Consent, ///< consent and privacy dialogs
    Particles,
    // Drawn frames only (never headless).
    UILayout,
    Render,
    // 10. End of frame.
    Destruction, ///< engine: deferred destruction
    SceneLoads,  ///< engine: scene loads that finished
    Persistence, ///< the prefs store reaches disk
    NavigationUpkeep,
    RenderUpkeep,
    Count
};

inline constexpr size_t kPhaseCount = static_cast<size_t>(Phase::Count);

/// The phase's name ("Simulation", "CameraRig", ...).
const char* PhaseName(Phase phase);
} // namespace platform
