/*
 * Schedules notifications and shows them as toasts drawn by the game itself. The pending ones live
 * as a JSON array in Prefs, which every operation reads through Load and rewrites through Store,
 * so they survive a restart. Initialize shows what is overdue and starts the Watch loop; from then
 * on Tick shows whatever falls due while the game is out of focus. Store also rebuilds the
 * optional on-screen list, so the list follows each change.
 */
#include "platform/vendor/LocalNotifications.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vendor/OverlayUi.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform::vendor
{
namespace
{
// Where the package keeps what it has scheduled, as the phone's system would across restarts.
constexpr std::string_view kStoreKey = "LocalNotifications";
// [Units: s, real time]
constexpr double kCheckEvery = 1;
constexpr double kToastSeconds = 6;
constexpr Vector2 kToastSize{760, 170};

// Parsing is told not to throw: malformed text gives a discarded value, which is not an array.
// Entries that are not objects are skipped, and missing keys take the defaults given here.
std::vector<LocalNotifications::Notification> Load()
{
    std::vector<LocalNotifications::Notification> out;
    const auto j = nlohmann::json::parse(Prefs::GetString(kStoreKey, "[]"), nullptr, false);
    if (!j.is_array()) return out; // a damaged record reads as nothing scheduled
    for (const auto& e : j)
    {
        if (!e.is_object()) continue;
        LocalNotifications::Notification n;
        n.id = e.value("id", 0);
        n.title = e.value("title", "");
        n.text = e.value("text", "");
        n.smallIcon = e.value("smallIcon", "");
        n.largeIcon = e.value("largeIcon", "");
        n.customData = e.value("data", "");
        n.due = e.value("due", 0.0);
        out.push_back(std::move(n));
    }
    // Soonest first, with equal times kept in stored order. The callers rely on this to show and
    // list notifications in the order they fall due.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    return out;
}

// Formats in the machine's local time zone and drops fractions of a second.
std::string Clock(double epochSeconds)
{
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Checks once a second for as long as the engine runs; looks the package up each time, so it never
// outlives it.
Task<void> Watch()
{
    for (;;)
    {
        Delay wait(kCheckEvery * 1000);
        co_await wait;
        LocalNotifications::Get().Tick();
    }
}
} // namespace

// The engine holds the single instance, so callers should look it up here rather than keep a
// reference past the engine's life.
LocalNotifications& LocalNotifications::Get()
{
    return Engine::Get().System<LocalNotifications>();
}

LocalNotifications::LocalNotifications()
{
    const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The wall-clock time at which the engine's own clock read 0. If the wall clock says 1000 when
    // the engine has run for 20 s, this is 980, and Now gives 1030 at 50 s. The system clock is
    // read only here, so changing it during a run does not move Now.
    m_epochAtStart = wall - Time::RealtimeSinceStartup();
}

LocalNotifications::~LocalNotifications() = default;

double LocalNotifications::Now() const
{
    return m_epochAtStart + Time::RealtimeSinceStartup();
}

void LocalNotifications::Initialize(bool cancelPending)
{
    // Only the first call gets in, or each further call would start another Watch loop. It runs
    // before the cancelling below, so notifications already overdue are shown and not cancelled.
    if (!m_watching)
    {
        m_watching = true;
        Watch();
        // What fell due while the game was closed.
        auto pending = Load();
        // Moves those still ahead to the front and the due ones to the back, both in their order,
        // so `due` marks where the part to show and erase begins.
        const auto due = std::stable_partition(pending.begin(), pending.end(),
                                               [now = Now()](const Notification& n) { return n.due > now; });
        for (auto it = due; it != pending.end(); ++it) Show(*it);
        pending.erase(due, pending.end());
        Store(pending);
    }
    if (cancelPending)
    {
        for (const auto& n : Load()) Report("cancelled", n);
        Store({});
    }
}

int LocalNotifications::SendNotification(const std::string& title, const std::string& text, double delaySeconds,
                                          const std::string& smallIcon, const std::string& largeIcon,
                                          const std::string& customData)
{
    auto pending = Load();
    // One above the highest pending id: with 2 and 5 pending the next is 6, and with none it is 1.
    // Ids are unique among pending notifications only, and may come back once earlier ones are
    // shown or cancelled.
    int id = 1;
    for (const auto& n : pending) id = std::max(id, n.id + 1);
    // A negative delay counts as 0. Even then nothing appears at once: the notification waits for
    // a Tick that finds the game out of focus.
    Notification n{id, title, text, smallIcon, largeIcon, customData, Now() + std::max(0.0, delaySeconds)};
    Report("scheduled", n);
    pending.push_back(std::move(n));
    Store(pending);
    // Scheduled as the game goes to the background, where it may be closed at any moment.
    Prefs::Save();
    return id;
}

std::vector<LocalNotifications::Notification> LocalNotifications::Pending() const
{
    return Load();
}

void LocalNotifications::SetListed(bool listed)
{
    m_listed = listed;
    // Builds the list at once when switched on and removes it when switched off. The same flag
    // decides whether Report prints.
    Relist();
}

void LocalNotifications::Tick()
{
    // Comes before the focus check so that a toast also expires while the player is in the game.
    // With one check a second, it may stay slightly longer than kToastSeconds.
    if (m_toast && Time::RealtimeSinceStartup() >= m_toastUntil) overlayui::Remove(m_toast);
    // While the game has focus, due notifications stay pending; the first tick after focus is lost
    // shows them.
    if (Application::IsFocused()) return;
    auto pending = Load();
    const auto due = std::stable_partition(pending.begin(), pending.end(),
                                           [now = Now()](const Notification& n) { return n.due > now; });
    // Without this the store would be rewritten and the list rebuilt every second for nothing.
    if (due == pending.end()) return;
    for (auto it = due; it != pending.end(); ++it) Show(*it);
    pending.erase(due, pending.end());
    Store(pending);
}

// Replaces the whole record, so callers must pass every notification to be kept; an empty vector
// clears it. The keys must match those Load reads, or the fields fall back to their defaults.
void LocalNotifications::Store(const std::vector<Notification>& pending)
{
    nlohmann::json j = nlohmann::json::array();
    for (const auto& n : pending)
        j.push_back({{"id", n.id},
                     {"title", n.title},
                     {"text", n.text},
                     {"smallIcon", n.smallIcon},
                     {"largeIcon", n.largeIcon},
                     {"data", n.customData},
                     {"due", n.due}});
    Prefs::SetString(kStoreKey, j.dump());
    // Must follow SetString, since Relist reads the record back through Load.
    Relist();
}

void LocalNotifications::Show(const Notification& n)
{
    Report("shown", n);
    // There is one toast at a time. When several fall due together each is reported, but each
    // replaces the one before, so the latest due stays on screen.
    overlayui::Remove(m_toast);
    using namespace overlayui;
    GameObject& root = Canvas("NotificationToast", kNotificationOrder);
    m_toast = root;
    m_toastUntil = Time::RealtimeSinceStartup() + kToastSeconds;
    Image& toast = Panel(root.transform(), kToastSize, {1, 1}, {-30, -30}, {0.95f, 0.95f, 0.97f, 0.97f});
    // Lets clicks pass through to the game beneath.
    toast.raycastTarget = false;
    const Color ink{0.1f, 0.12f, 0.18f, 1};
    Transform& t = toast.transform();
    const std::string source = Application::ProductName() + (m_channel.empty() ? "" : "  \u00b7  " + m_channel);
    Label(t, source + "  \u00b7  now", 22, {700, 32}, {0, 52}, {0.4f, 0.42f, 0.5f, 1})
        .alignment = TextAnchor::MiddleLeft;
    Text& title = Label(t, n.title, 30, {700, 40}, {0, 14}, ink);
    title.alignment = TextAnchor::MiddleLeft;
    title.fontStyle = FontStyle::Bold;
    Label(t, n.text, 26, {700, 60}, {0, -40}, ink).alignment = TextAnchor::UpperLeft;
}

void LocalNotifications::Report(const std::string& what, const Notification& n) const
{
    if (!m_listed) return;
    std::printf("NOTIFICATION %s %d due %s \"%s\" \"%s\"\n", what.c_str(), n.id, Clock(n.due).c_str(),
                n.title.c_str(), n.text.c_str());
    // Flushed at once so that whoever reads the output through a pipe sees the line without
    // waiting for the buffer to fill.
    std::fflush(stdout);
}

// Rebuilds the list from scratch: the old canvas goes first, which is also how switching the list
// off clears it.
void LocalNotifications::Relist()
{
    overlayui::Remove(m_list);
    if (!m_listed) return;
    using namespace overlayui;
    const auto pending = Load();
    GameObject& root = Canvas("PendingNotifications", kNotificationOrder - 1);
    m_list = root;
    // A heading and margins take 60 units and each row 40. Three notifications give a height of
    // 180, the heading at y = 60 and rows at 20, -20 and -60.
    const float height = 60 + 40 * static_cast<float>(pending.size());
    Image& panel = Panel(root.transform(), {1300, height}, {0, 0}, {30, 30}, {0, 0, 0, 0.7f});
    panel.raycastTarget = false;
    Transform& p = panel.transform();
    const float top = height / 2 - 30;
    Label(p, "Pending notifications: " + std::to_string(pending.size()), 26, {1260, 40}, {0, top},
          {1, 0.82f, 0.1f, 1})
        .alignment = TextAnchor::MiddleLeft;
    for (size_t i = 0; i < pending.size(); ++i)
        Label(p, Clock(pending[i].due) + "  " + pending[i].title + ": " + pending[i].text, 22, {1260, 36},
              {0, top - 40 * static_cast<float>(i + 1)})
            .alignment = TextAnchor::MiddleLeft;
}

// Removes only the canvases; the stored record stays, so the next run's Initialize can still show
// what falls due meanwhile.
void LocalNotifications::OnShutdown()
{
    overlayui::Remove(m_toast);
    overlayui::Remove(m_list);
}
} // namespace platform::vendor
