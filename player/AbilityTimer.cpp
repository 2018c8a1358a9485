/*
 * Ends each activation by itself: Activate starts a coroutine that counts down frame by frame,
 * draws the time left and calls Deactivate at zero. Deactivate may also come earlier, from a
 * completed quest, and then has to stop the countdown.
 */
#include "player/AbilityTimer.h"

#include "player/AbilityButton.h"

#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdio>

namespace game
{
using namespace platform;

void AbilityTimer::CheckInput()
{
    UpdateAnimator();
    if (Input::GetButton(InputName) && !Activated)
    {
        if (HasAbility())
            Activate();
        else
            RewardReset();
    }
}

void AbilityTimer::Activate()
{
    Ability::Activate();
    m_TimerRoutine = StartCoroutine(Countdown());
}

void AbilityTimer::Deactivate()
{
    if (m_TimerRoutine) StopCoroutine(m_TimerRoutine);
    m_TimerRoutine = {};
    Ability::Deactivate();
}

Routine AbilityTimer::Countdown()
{
    timer = m_AbilityTime;
    if (AbilityButton* ui = m_UI.Get())
    {
        if (Text* t = ui->m_AbilityTimerText.Get()) t->gameObject().SetActive(true);
        if (Image* f = ui->m_AbilityTimerSlider.Get()) f->fillAmount = 1;
    }
    while (timer > 0)
    {
        timer -= Time::DeltaTime();
        // Looked up again each frame: the HUD may be gone by now.
        if (AbilityButton* ui = m_UI.Get())
        {
            // With m_AbilityTime 10 and 4 s left the fill is 0.4. The last frame usually
            // overshoots zero, so the value is held at 0.
            if (Image* f = ui->m_AbilityTimerSlider.Get()) f->fillAmount = std::max(timer, 0.0f) / m_AbilityTime;
            if (Text* t = ui->m_AbilityTimerText.Get())
            {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::max(timer, 0.0f)));
                t->text = buf;
            }
        }
        co_await NextFrame();
    }
    if (AbilityButton* u = m_UI.Get())
        if (Text* t = u->m_AbilityTimerText.Get()) t->gameObject().SetActive(false);
    // Cleared first, so that Deactivate does not try to stop the very coroutine that is calling
    // it.
    m_TimerRoutine = {};
    Deactivate();
}
} // namespace game
