/*
 * Counts down to a forced ad request and repeats. Each frame the purchase check comes first: once
 * ads are bought the panel is hidden and the timer stands still. Otherwise, while isActive is set,
 * Countdown takes off the frame time, updates text and panel, and at zero requests an ad and
 * refills the timer.
 */
#include "ads/game/WatchAdController.h"

#include "core/EventManager.h"
#include "core/Mev_AdsCalling.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace game
{
namespace
{
// [Units: s] The countdown is on screen for the last stretch.
constexpr float kPanelSeconds = 5;

// "F0": rounded to a whole number, halves away from zero.
std::string F0(float value)
{
    // Rounding first matters because printf usually takes exact halves to the even number: 2.5
    // shows as 3, not 2.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::round(value)));
    return buffer;
}
} // namespace

void WatchAdController::Start()
{
    adTimer = forceAdTime;
    ShowPanel(false);
    isActive = true;
}

void WatchAdController::Update()
{
    if (Mev_AdsCalling::isAdsPurchased())
    {
        ShowPanel(false);
        return;
    }
    if (isActive) Countdown();
}

void WatchAdController::Countdown()
{
    adTimer -= platform::Time::DeltaTime();
    if (platform::Text* t = timerTxt.Get()) t->text = "Advertisement Will Show in " + F0(adTimer) + " Seconds";
    // The comparison is strict, so a timer set to exactly 5 shows the panel only after this
    // frame's time is subtracted.
    ShowPanel(adTimer < kPanelSeconds && isActive);
    if (adTimer <= 0)
    {
        Mev_AdsCalling::ShowAds();
        adTimer = forceAdTime;
    }
}

void WatchAdController::ShowPanel(bool show)
{
    if (platform::GameObject* panel = timerPanel.Get()) panel->SetActive(show);
}

void WatchAdController::OnQuestCompleted() { isActive = false; }
void WatchAdController::Activate(bool value) { isActive = value; }
void WatchAdController::ForceTimerAd() { adTimer = kPanelSeconds; }
void WatchAdController::ResetTimer() { adTimer = forceAdTime; }
bool WatchAdController::AdsPurchased() const { return Mev_AdsCalling::isAdsPurchased(); }
} // namespace game
