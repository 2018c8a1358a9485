#pragma once
// Brings the gameplay up in a fixed order once its scene has loaded: city and UI scenes, the
// hero, the camera rig, then the white flash, the music and the current quest. Also switches
// the player's controls and moves the hero.
#include "core/Singleton.h"
#include "core/TransformVar.h"

#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/Template.h"

#include <memory>

namespace game
{
class CameraManager;
class ControllerInputManager;

class GameManager : public Singleton<GameManager>
{
public:
    // --- Editor values ---
    /// Holds the hero's transform.
    std::shared_ptr<TransformVar> player;
    /// The camera rig, instantiated once per gameplay scene load.
    std::shared_ptr<platform::Template<CameraManager>> m_CameraSystem;
    /// Runs at the very end of the start-up sequence.
    platform::Signal<> OnGameInitEvent;

    // --- Run-time state ---
    /// The current hero's input component, found whenever `player` changes.
    platform::Ref<ControllerInputManager> _controllerInputManager;

    // --- Services ---
    /// Switches the current hero's controls on or off; nothing happens while no hero is known.
    void SetControlsState(bool state);
    /// Snaps the hero and the camera's look-at point onto `target` within the call.
    void SetPlayerPosition(platform::Transform& target);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    /// The start-up sequence; stops where a scene load fails.
    platform::Task<void> StartUp();
    void PlayerRefference(platform::Transform* t);
};
} // namespace game
