/*
 * Splits the hero's input between two loops. Update samples it each frame into m_Move, m_Jump and
 * _boost, and FixedUpdate passes those to CharacterController::Move at the physics rate. Attack,
 * interact and ability input skips that hand-over and goes out straight from Update. Init looks up
 * the companions, and each one is tested for null before use.
 */
#include "player/ControllerInputManager.h"

#include "combat/PlayerCombatMechanics.h"
#include "player/Ability.h"
#include "player/CharacterController.h"
#include "player/PlayerInteractSystem.h"

#include "platform/input/Input.h"
#include "platform/runtime/Transform.h"

namespace game
{
using namespace platform;

void ControllerInputManager::OnEnable()
{
    if (m_Camera) m_Camera->OnValueChanged.Add(this, &ControllerInputManager::GetCameraRefference);
}

void ControllerInputManager::OnDisable()
{
    if (m_Camera) m_Camera->OnValueChanged.Remove(this, &ControllerInputManager::GetCameraRefference);
}

void ControllerInputManager::Start() { Init(); }

void ControllerInputManager::Init()
{
    m_Character = GetComponent<CharacterController>();
    m_CombatMechancis = GetComponent<PlayerCombatMechanics>();
    // Covers a camera published before OnEnable subscribed.
    if (m_Camera && !m_Camera->IsNull()) GetCameraRefference(m_Camera->Value());
    playerInteractSystem = GetComponent<PlayerInteractSystem>();
    // Emptied first so that calling Init again does not list an ability twice.
    abilities.clear();
    for (Ability* a : GetComponentsInChildren<Ability>(false)) abilities.emplace_back(a);
    AbilitiesInit();
}

void ControllerInputManager::AbilitiesInit()
{
    for (const Ref<Ability>& a : abilities)
        if (Ability* ability = a.Get()) ability->Init();
    _abilityInitialized = true;
}

void ControllerInputManager::AbilitiesHandler()
{
    for (const Ref<Ability>& a : abilities)
        if (Ability* ability = a.Get()) ability->CheckInput();
}

void ControllerInputManager::GetCameraRefference(Transform* value)
{
    if (value) m_Cam = value;
}

void ControllerInputManager::Update()
{
    CharacterController* character = m_Character.Get();
    if (!CanControl)
    {
        if (character) character->Move(Vector3(0), false, false);
        return;
    }

    const float h = Input::GetAxisRaw("Horizontal");
    const float v = Input::GetAxisRaw("Vertical");
    // Latched, not assigned: several frames can pass between physics steps, and a plain assignment
    // would lose the press on the second one.
    if (!m_Jump) m_Jump = Input::GetButtonDown("Jump");
    m_AttackInput = Input::GetButtonDown("Fire1");

    Vector3 forward = math::Forward();
    Vector3 right = math::Right();
    if (const Transform* cam = m_Cam.Get())
    {
        // The camera's pitch is kept: looking down tilts the move down.
        m_CamForward = math::SafeNormalize(cam->Forward());
        forward = m_CamForward;
        right = cam->Right();
    }
    m_Move = v * forward + h * right;
    // Only shortens. Forward plus right gives length 1.41 and becomes 1, while a stick held at 0.4
    // keeps its 0.4.
    if (glm::length(m_Move) > 1) m_Move = glm::normalize(m_Move);

    if (Input::GetButtonDown("Run")) m_Run = !m_Run;
    if (character && character->Fly())
    {
        _boost = Input::GetButton("Run");
        if (!_boost) m_Move *= 0.5f;
    }
    else
    {
        // Walking is half stick.
        if (!m_Run) m_Move *= 0.5f;
        _boost = false;
    }

    Interact = Input::GetButtonDown("Interact");
    if (PlayerCombatMechanics* combat = m_CombatMechancis.Get())
    {
        combat->AttackInput = m_AttackInput;
        combat->Attack();
    }
    if (PlayerInteractSystem* interaction = playerInteractSystem.Get()) interaction->CheckInteraction(Interact);
    // Comes after the move is built, so flight switched here by FlyAbility changes the speed
    // scaling from the next frame.
    if (_abilityInitialized) AbilitiesHandler();
}

void ControllerInputManager::FixedUpdate()
{
    CharacterController* character = m_Character.Get();
    if (!character) return;
    if (CanControl)
    {
        character->Move(m_Move, m_Jump, _boost);
        // Cleared once delivered, so two physics steps in one frame carry a single jump.
        m_Jump = false;
    }
    else
        character->Move(Vector3(0), false, false);
}
} // namespace game
