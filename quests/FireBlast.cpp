/*
 * Takes one fire from outbreak to extinction. BlastFire starts the flames and their sound.
 * Interact then places the hero, points his animation-event relay at this object's triggers and
 * starts a coroutine, which switches him to the blast animation after a wait. ExtinguishFire stops
 * what BlastFire left running, tells the listeners and releases the relay and the camera shot that
 * Interact took.
 */
#include "quests/FireBlast.h"

#include "core/Singleton.h"
#include "flow/GameManager.h"
#include "player/AnimationEventListener.h"
#include "player/AnimationEventTriggers.h"
#include "player/CameraFocus.h"
#include "player/CameraManager.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/hud/HUDNavigationElement.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"

namespace game
{
using namespace platform;

namespace
{
// Null without a game manager, a player reference or a hero in that reference, so callers must
// test the result.
Transform* Hero()
{
    const GameManager* game = GameManager::Instance();
    return game && game->player && !game->player->IsNull() ? game->player->Value() : nullptr;
}

Animator* HeroAnimator()
{
    Transform* hero = Hero();
    return hero ? hero->gameObject().GetComponent<Animator>() : nullptr;
}
} // namespace

void FireBlast::Start()
{
    InteractItem::Start();
    _audioSource = GetComponent<AudioSource>();
    // The length of the sequence depends on the hero's animation, so the shot waits for FocusEnd
    // in ExtinguishFire.
    if (CameraFocus* shot = extinguishFocus.Get()) shot->endManually = true;
}

void FireBlast::BlastFire()
{
    if (ParticleSystem* p = bigBlast.Get()) p->Play();
    if (AudioSource* source = _audioSource.Get(); source && bigBlastSound) source->PlayOneShot(bigBlastSound);
    if (ParticleSystem* p = wildFire.Get()) p->Play();
    if (AudioSource* loop = wildFireSound.Get()) loop->Play();
    Shake();
}

void FireBlast::Interact()
{
    InteractItem::Interact();
    if (CameraFocus* shot = extinguishFocus.Get()) shot->Focus();
    Transform* hero = Hero();
    // Kept in a member because ExtinguishFire must clear the trigger on this same relay later.
    if (hero) _animEventListener = hero->gameObject().GetComponent<AnimationEventListener>();
    if (AnimationEventListener* relay = _animEventListener.Get())
        relay->m_CurrentTrigger = GetComponent<AnimationEventTriggers>();
    // Holds the gathering loop until FireBlastPlayer replaces it 3000 ms later; a fade time of 0
    // switches at once.
    if (Animator* animator = HeroAnimator()) animator->CrossFadeInFixedTime(CharacterAnimation::State::FireBlastLoop, 0);
    if (GameManager* game = RequireService<GameManager>("GameManager"); game && playerPosition)
        game->SetPlayerPosition(*playerPosition);
    // Once only: the fire cannot be used again while it is being put out, or after.
    if (platform::Collider* own = Collider.Get()) own->SetEnabled(false);
    FireBlastPlayer();
}

Task<void> FireBlast::FireBlastPlayer()
{
    Ref<FireBlast> self(this);
    co_await Delay(kBlastDelay);
    // The fire may have been destroyed during the wait, in which case the hero must not be
    // switched to the blast.
    if (!self) co_return;
    if (Animator* animator = HeroAnimator()) animator->CrossFadeInFixedTime(CharacterAnimation::State::FireBlast, 0);
}

void FireBlast::ExtinguishFire()
{
    Shake();
    if (ParticleSystem* p = wildFire.Get()) p->Stop();
    if (AudioSource* loop = wildFireSound.Get()) loop->Stop();
    if (ParticleSystem* p = dustBlast.Get()) p->Play();
    if (AudioSource* source = _audioSource.Get(); source && dustBlastSound) source->PlayOneShot(dustBlastSound);
    // Listeners run while the relay and the camera shot are still held; both are released just
    // below.
    onFireExtinguish.Invoke();
    if (AnimationEventListener* relay = _animEventListener.Get()) relay->m_CurrentTrigger = nullptr;
    if (HUDNavigationElement* marker = hud.Get()) marker->gameObject().SetActive(false);
    if (CameraFocus* shot = extinguishFocus.Get()) shot->FocusEnd();
}

void FireBlast::Shake()
{
    if (CameraManager* rig = CameraManager::Instance()) rig->Shake(kShake);
}
} // namespace game
