#include "player/FlyAbility.h"

#include "combat/HitBox.h"
#include "combat/PlayerCombatMechanics.h"
#include "core/EventManager.h"
#include "player/CharacterAnimation.h"
#include "player/CharacterController.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace game
{
using namespace platform;

namespace
{
// A full swing of the vertical input, -1 to +1, takes 0.4 s. [Units: 1/s]
constexpr float kFlyUpRate = 5;

void ShowAll(const std::vector<Ref<Transform>>& objects, bool on)
{
    for (const Ref<Transform>& o : objects)
        if (Transform* t = o.Get()) t->gameObject().SetActive(on);
}
} // namespace

void FlyAbility::Init()
{
    AbilityToggle::Init();
    if (CharacterController* c = m_Controller.Get()) _combatMechanics = c->GetComponent<PlayerCombatMechanics>();
}

void FlyAbility::CheckInput()
{
    AbilityToggle::CheckInput();

    // "FlyDown" wins when both are held.
    const float target = Input::GetButton("FlyDown") ? -1.0f : Input::GetButton("FlyUp") ? 1.0f : 0.0f;
    _flyUp = math::MoveTowards(_flyUp, target, kFlyUpRate * Time::DeltaTime());

    CharacterController* controller = m_Controller.Get();
    const bool boost = controller && controller->Boost();
    // During an attack the hit box belongs to the attack states.
    PlayerCombatMechanics* combat = _combatMechanics.Get();
    if (combat && !combat->AttackMode)
        if (HitBox* box = hitBox.Get())
        {
            if (boost)
            {
                combat->InitHitBox(boostHitData);
                box->startCheckingCollision();
            }
            else
                box->stopCheckingCollision();
        }

    // The hero cannot stand on water: touching it puts him back in the air.
    if (!Activated && controller && controller->WaterHit()) Activate();
    const bool water = controller && controller->WaterHit();
    if (AudioSource* audio = groundWaterAudio.Get()) audio->gameObject().SetActive(water && boost);

    if (controller)
    {
        controller->m_FlyUp = _flyUp;
        controller->SetFly(Activated);
    }
    ShowAll(flyEffects, Activated && !boost);
    ShowAll(flyBoostEffects, boost);
}

void FlyAbility::StopBody()
{
    if (Rigidbody* rb = _rigidbody.Get()) rb->SetVelocity(Vector3(0));
}

void FlyAbility::Activate()
{
    StopBody();
    AbilityToggle::Activate();
    EventManager::OnFlyModeInvoke(true);
}

void FlyAbility::Deactivate()
{
    StopBody();
    // He falls from where he stopped.
    if (Animator* animator = m_animator.Get()) animator->CrossFade(CharacterAnimation::State::Jump, 0);
    AbilityToggle::Deactivate();
    EventManager::OnFlyModeInvoke(false);
}
} // namespace game
