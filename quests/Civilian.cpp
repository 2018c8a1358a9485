/*
 * Adds poses, a carry rig, sounds and a HUD marker to the base pick and drop. Start turns the rig
 * off and begins a delayed lying pose, Pick switches to the carry look once the base has accepted,
 * and Drop gives thanks before the base lets go. Animator, rig, marker and audio source are
 * optional and skipped when missing.
 */
#include "quests/Civilian.h"

#include "core/AudioClipsList.h"
#include "core/Mev_Log.h"

#include "platform/animation/Animator.h"
#include "platform/animation/Rig.h"
#include "platform/audio/AudioSource.h"
#include "platform/hud/HUDNavigationElement.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Task.h"

namespace game
{
using namespace platform;

namespace
{
// Lies down once the body has settled in the scene; one already picked up (or gone) by then
// keeps the pose it has.
Task<void> LieDown(Ref<Civilian> civilian, std::string pose)
{
    co_await Delay(Civilian::kPoseDelayMs);
    Civilian* c = civilian.Get();
    if (!c || c->IsPicked()) co_return;
    if (Animator* a = c->animator.Get()) a->CrossFadeInFixedTime(pose, 0);
}
} // namespace

void Civilian::Start()
{
    PickableItem::Start();
    // References set in the editor win; the search just fills gaps.
    if (!animator) animator = GetComponentInChildren<Animator>();
    if (!_audioSource) _audioSource = GetComponent<AudioSource>();
    SetCarryRig(0);
    if (HUDNavigationElement* marker = hud.Get()) marker->gameObject().SetActive(true);
    // An empty list has nothing to index, so no lying pose is started.
    if (!defaultAnimation.empty())
        LieDown(this, defaultAnimation[static_cast<size_t>(
                              Random::Range(0, static_cast<int>(defaultAnimation.size())))]);
}

void Civilian::Pick()
{
    PickableItem::Pick();
    // The base Pick returns nothing, so a refusal shows in IsPicked, and the civilian then keeps
    // his pose and marker.
    if (!IsPicked()) return;
    if (Animator* a = animator.Get()) a->CrossFadeInFixedTime(carryAnimation, 0);
    SetCarryRig(1);
    if (HUDNavigationElement* marker = hud.Get()) marker->gameObject().SetActive(false);
}

void Civilian::Drop()
{
    // Saved comes first, so the thanks pose and the rig weight are set before the listeners of
    // onDropped run.
    Saved();
    PickableItem::Drop();
}

void Civilian::Saved()
{
    if (Animator* a = animator.Get()) a->CrossFadeInFixedTime(savedAnimation, 0);
    SetCarryRig(0);
    PlayOnce(savedClips);
}

void Civilian::HelpMeClipsSounds()
{
    PlayOnce(helpMeClips);
    Mev_Log::LogEvent("Help Me");
}

void Civilian::PlayOnce(const std::shared_ptr<AudioClipsList>& clips)
{
    AudioSource* source = _audioSource.Get();
    if (!clips || !source) return;
    if (const auto clip = clips->Item_GetRandom()) source->PlayOneShot(clip);
}

void Civilian::SetCarryRig(float weight)
{
    if (Rig* rig = carryRig.Get()) rig->SetWeight(weight);
}
} // namespace game
