/*
 * Keeps an ability's use count, active flag, HUD and animator flag in step. Init must come first:
 * it finds the HUD button and the hero's components, and the other methods do without those that
 * are absent. Activate spends a use and plugs in the animation table; Deactivate unplugs it and
 * settles the badge. Subclasses choose in CheckInput between these two and RewardReset.
 */
#include "player/Ability.h"

#include "core/EventManager.h"
#include "core/Mev_AdsCalling.h"
#include "core/Mev_Log.h"
#include "player/AbilityButton.h"
#include "player/AnimationEventListener.h"
#include "player/AnimationEventTriggers.h"
#include "player/CharacterAnimation.h"
#include "player/CharacterController.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game
{
using namespace platform;

namespace
{
constexpr double kRefillStepMs = 100;

void Show(const Ref<Image>& image, bool on)
{
    if (Image* i = image.Get()) i->gameObject().SetActive(on);
}
void Show(const Ref<Text>& text, bool on)
{
    if (Text* t = text.Get()) t->gameObject().SetActive(on);
}
} // namespace

// Not clamped: an unlimited ability also starts at MaxQuantity and runs below 0 with use.
void Ability::SetQuantity(int value)
{
    quantity = value;
    if (AbilityButton* ui = m_UI.Get())
        if (Text* count = ui->m_AbilityCountText.Get()) count->text = std::to_string(value);
}

void Ability::Init()
{
    // The button must be published before this runs; otherwise m_UI stays empty and the count is
    // kept without being drawn.
    if (m_AbilityButton && !m_AbilityButton->IsNull())
        m_UI = m_AbilityButton->Value()->gameObject().GetComponent<AbilityButton>();
    SetQuantity(MaxQuantity);
    if (AbilityButton* ui = m_UI.Get())
    {
        ui->gameObject().SetActive(true);
        if (unlimited)
        {
            if (Transform* group = ui->uiParent.Get()) group->gameObject().SetActive(false);
        }
        else
        {
            Show(ui->m_AbilityTimerText, false);
            Show(ui->AD, false);
            Show(ui->m_AbilityTimerSlider, true);
        }
    }
    m_animator = GetComponentInParent<Animator>();
    _rigidbody = GetComponentInParent<Rigidbody>();
    m_Controller = GetComponentInParent<CharacterController>();
    m_AnimationEventListener = GetComponentInParent<AnimationEventListener>();
    m_AnimationEventTrggers = GetComponent<AnimationEventTriggers>();
    Mev_Log::LogEvent(Mev_Log::Arrow(gameObject().Name()) + "Ability Init");
}

void Ability::UpdateAnimator()
{
    if (Animator* animator = m_animator.Get()) animator->SetBool(CharacterAnimation::Param::Ability, Activated);
}

void Ability::CheckInput() { UpdateAnimator(); }

void Ability::Activate()
{
    Activated = true;
    // Counted for unlimited abilities too; their counter is hidden.
    SetQuantity(quantity - 1);
    QuantityCheck();
    UpdateAnimator();
    if (AnimationEventListener* listener = m_AnimationEventListener.Get())
        if (m_AnimationEventTrggers) listener->m_CurrentTrigger = m_AnimationEventTrggers;
    // A completed quest ends the ability early. Deactivate is virtual, so a subclass's override
    // runs, such as the timer's, which also stops its countdown.
    EventManager::OnQuestCompleted.Add(this, &Ability::Deactivate);
    OnActivated.Invoke();
}

void Ability::Deactivate()
{
    Activated = false;
    QuantityCheck();
    // Settles the badge that QuantityCheck leaves alone at 0. Unlimited counts reach 0 too, hence
    // the guard.
    if (!unlimited)
        if (AbilityButton* ui = m_UI.Get()) Show(ui->AD, quantity <= 0);
    UpdateAnimator();
    if (AnimationEventListener* listener = m_AnimationEventListener.Get())
        if (m_AnimationEventTrggers) listener->m_CurrentTrigger = {};
    EventManager::OnQuestCompleted.Remove(this, &Ability::Deactivate);
    OnDeactivated.Invoke();
}

// With 1 use left, Activate brings the count to 0: the number is hidden at once and the badge left
// as it was. A refill to 3 shows the number and hides the badge.
void Ability::QuantityCheck()
{
    AbilityButton* ui = m_UI.Get();
    if (!ui) return;
    if (unlimited)
    {
        if (Transform* group = ui->uiParent.Get()) group->gameObject().SetActive(false);
        return;
    }
    Show(ui->m_AbilityCountText, quantity > 0);
    // At exactly 0 the badge waits for Deactivate: the last use is still running.
    if (quantity != 0) Show(ui->AD, quantity < 1);
}

void Ability::ResetAbilityCount()
{
    SetQuantity(MaxQuantity);
    QuantityCheck();
}

void Ability::RewardReset() { RewardResetTask(this); }

// Takes a Ref so that it can check after each wait whether the ability still exists. Activated is
// set directly, without Activate, so no use is spent; CheckInput's UpdateAnimator passes it on to
// the animator.
Task<void> Ability::RewardResetTask(Ref<Ability> self)
{
    self->Activated = true;
    co_await Delay(kRefillStepMs);
    if (!self) co_return;
    // The reward is granted at the moment of asking, whatever the ad does.
    Mev_AdsCalling::ShowRewarded();
    self->SetQuantity(self->MaxQuantity);
    self->QuantityCheck();
    co_await Delay(kRefillStepMs);
    if (!self) co_return;
    self->Activated = false;
}
} // namespace game
