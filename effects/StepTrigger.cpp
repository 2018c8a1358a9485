/*
 * Turns a foot's trigger contacts into steps. Waking links the foot to a manager and prepares its
 * collider and sound; after that, each accepted contact starts a dead time and goes on to the
 * manager's EnterStep.
 */
#include "effects/StepTrigger.h"

#include "core/MevMethods.h"
#include "effects/StepsManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace game
{
using namespace platform;

void StepTrigger::Awake()
{
    if (!m_StepsManager) m_StepsManager = GetComponentInParent<StepsManager>();
    if (!m_Trigger) m_Trigger = GetComponent<SphereCollider>();
    StepsManager* manager = m_StepsManager.Get();
    if (!manager)
    {
        Destroy(gameObject());
        return;
    }
    if (SphereCollider* trigger = m_Trigger.Get()) trigger->SetIsTrigger(true);
    // Active is read once here: a foot that wakes under an inactive manager switches its object
    // off, and nothing in this class switches it back on.
    if (manager->Active)
        SetAudio();
    else
        gameObject().SetActive(false);
}

int StepTrigger::GroundLayer() const
{
    const StepsManager* manager = m_StepsManager.Get();
    return manager ? manager->GroundLayer : 0;
}

void StepTrigger::SetAudio()
{
    if (!StepAudio) StepAudio = GetComponent<AudioSource>();
    if (!StepAudio) StepAudio = gameObject().AddComponent<AudioSource>();
    AudioSource& audio = *StepAudio;
    audio.spatialBlend = 1;
    if (const StepsManager* manager = m_StepsManager.Get()) audio.volume = manager->StepsVolume;
}

void StepTrigger::OnTriggerEnter(Collider& other)
{
    if (other.IsTrigger() || waitrack) return;
    StepsManager* manager = m_StepsManager.Get();
    if (!manager) return;
    waitrack = true;
    // The delayed call holds a Ref instead of this, so a foot destroyed during the wait is
    // skipped.
    MevMethods::ActionWithDelay(WaitNextStep, [self = Ref<StepTrigger>(*this)] {
        if (StepTrigger* foot = self.Get()) foot->waitrack = false;
    });
    manager->EnterStep(*this, other);
}
} // namespace game
