#pragma once
// Turns the touch controls (and the devices feeding the same names) into the hero's commands: a
// camera-relative move, jump, run and boost for locomotion, the attack and interact presses, and
// every ability's input check.
#include "core/TransformVar.h"

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <memory>
#include <vector>

namespace game
{
class Ability;
class CharacterController;
class PlayerCombatMechanics;
class PlayerInteractSystem;

class ControllerInputManager : public platform::Component
{
public:
    // --- Editor values ---
    /// The player controls the hero; off, the hero gets zero moves and no input is read.
    bool CanControl = true;
    /// Publishes the gameplay camera's transform.
    std::shared_ptr<TransformVar> m_Camera;

    // --- Run-time state ---
    /// The camera in use; empty until one is known.
    platform::Ref<platform::Transform> m_Cam;
    platform::Ref<CharacterController> m_Character;
    platform::Ref<PlayerCombatMechanics> m_CombatMechancis;
    platform::Ref<PlayerInteractSystem> playerInteractSystem;
    /// The camera's forward direction, normalised (vertical part included).
    platform::Vector3 m_CamForward{0};
    /// The move handed to locomotion.
    platform::Vector3 m_Move{0};
    /// A jump press waiting for the next physics step.
    bool m_Jump = false;
    /// Run toggle for the ground.
    bool m_Run = false;
    /// Boost held in flight.
    bool _boost = false;
    /// Presses of this frame.
    bool m_AttackInput = false;
    bool Interact = false;
    /// The abilities on the hero and his active descendants, in hierarchy order.
    std::vector<platform::Ref<Ability>> abilities;
    bool _abilityInitialized = false;

    // --- Operations ---
    /// Finds the companions and takes the camera. Runs on the first frame.
    void Init();
    /// A non-empty value becomes the camera in use; empty is ignored.
    void GetCameraRefference(platform::Transform* value);
    /// Initialises every ability once.
    void AbilitiesInit();
    /// Each ability's input check of this frame.
    void AbilitiesHandler();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};
} // namespace game
