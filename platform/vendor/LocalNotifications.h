#pragma once
// The local-notification package: notifications scheduled for later and kept in the prefs store, so
// they outlive the game, cancelled on request, and shown as a toast when they fall due while the game
// is in the background (a phone shows them in its notification shade).
#include "platform/runtime/Engine.h"
#include "platform/runtime/Object.h"

#include <string>
#include <vector>

namespace platform
{
class GameObject;
}

namespace platform::vendor
{
class LocalNotifications final : public EngineSystem
{
public:
    struct Notification
    {
        int id = 0;
        std::string title, text, smallIcon, largeIcon, customData;
        /// [Units: s since the epoch]
        double due = 0;
    };

    /// The running engine's package.
    static LocalNotifications& Get();
    LocalNotifications();
    ~LocalNotifications() override;

    /// Starts the package; `cancelPending` cancels every notification not shown yet. Notifications
    /// that fell due while the game was closed were shown by the system meanwhile: they show now.
    void Initialize(bool cancelPending);
    /// Schedules a notification `delaySeconds` from now; returns its id.
    int SendNotification(const std::string& title, const std::string& text, double delaySeconds,
                         const std::string& smallIcon, const std::string& largeIcon, const std::string& customData);
    /// Notifications waiting to be shown, soonest first.
    std::vector<Notification> Pending() const;
    /// The toast on screen, if any.
    bool ToastShown() const { return static_cast<bool>(m_toast); }
    /// The clock notifications fall due by: the wall clock at the engine's start plus the engine's real
    /// time (virtual with a fixed frame time). [Units: s since the epoch]
    double Now() const;

    /// Notifications are posted on the channel set up last (its name heads the toast).
    void SetChannel(std::string name) { m_channel = std::move(name); }

    /// Development: a stdout line for every notification scheduled, cancelled or shown, and the
    /// pending ones listed on screen.
    void SetListed(bool listed);

    /// Shows what is due while the game is unfocused, takes a toast down after its time.
    void Tick();
    void OnShutdown() override;

private:
    void Store(const std::vector<Notification>& pending);
    void Show(const Notification& n);
    void Report(const std::string& what, const Notification& n) const;
    void Relist();

    std::string m_channel;
    double m_epochAtStart = 0;
    bool m_watching = false;
    bool m_listed = false;
    Ref<GameObject> m_toast;
    double m_toastUntil = 0;
    Ref<GameObject> m_list;
};
} // namespace platform::vendor
