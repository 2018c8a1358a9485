#pragma once
// Forces an interstitial request at a fixed interval of play, counting down on screen during the last
// 5 seconds; stops once the current quest is completed.
#include "core/EventManager.h"
#include "platform/runtime/Subscription.h"
#include "core/Singleton.h"
#include "platform/runtime/Object.h"

namespace platform
{
class GameObject;
class Text;
} // namespace platform

namespace game
{
class WatchAdController : public Singleton<WatchAdController>
{
public:
    // --- Editor values ---
    bool isActive = false;
    /// [Units: s, game time] Between forced requests.
    float forceAdTime = 120;
    platform::Ref<platform::GameObject> timerPanel;
    platform::Ref<platform::Text> timerTxt;

    /// [Units: s] Until the next forced request.
    float adTimer = 0;

    void Start() override;
    void Update() override;

    void OnQuestCompleted();
    void Activate(bool value);
    /// The panel shows at once and the request follows 5 s later.
    void ForceTimerAd();
    void ResetTimer();
    bool AdsPurchased() const;

private:
    platform::Subscription m_questCompleted{this, EventManager::OnQuestCompleted, &WatchAdController::OnQuestCompleted};
    void Countdown();
    void ShowPanel(bool show);
};
} // namespace game
