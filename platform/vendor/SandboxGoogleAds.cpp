/*
 * Adapts a sandbox ad network to a Google-style client and hands its notifications to the
 * sandbox's OffMainThread. Configuration and initialisation go through the main-thread check,
 * while app-state subscriptions sit behind a mutex, so they can change on one thread while another
 * reads them for a focus change.
 */
#include "platform/vendor/SandboxGoogleAds.h"

#include "platform/vendor/AdSandbox.h"
#include "platform/vendor/SandboxAdNetwork.h"

namespace platform::vendor
{
std::string_view AppStateName(GoogleAppState state)
{
    return state == GoogleAppState::Foreground ? "Foreground" : "Background";
}

SandboxGoogleAds::SandboxGoogleAds(AdSandbox& sandbox) : m_sandbox(sandbox) {}

SandboxAdNetwork& SandboxGoogleAds::Network() const
{
    return m_sandbox.Network("A", "AdMob");
}

void SandboxGoogleAds::SetRequestConfiguration(GoogleRequestConfiguration configuration)
{
    m_sandbox.CheckMainThread("Google SetRequestConfiguration");
    m_configuration = std::move(configuration);
}

void SandboxGoogleAds::Initialize(std::function<void()> done)
{
    m_sandbox.CheckMainThread("Google Initialize");
    Network().Initialize([this, done = std::move(done)] {
        if (done) m_sandbox.OffMainThread(done);
    });
}

int SandboxGoogleAds::SubscribeAppStateChanged(std::function<void(GoogleAppState)> handler)
{
    std::lock_guard lock(m_appStateMutex);
    // Ids count up from 1 and are not reused, so a stale id can't remove a later handler.
    const int id = m_nextSubscription++;
    m_appStateHandlers.emplace(id, std::move(handler));
    return id;
}

void SandboxGoogleAds::UnsubscribeAppStateChanged(int subscription)
{
    std::lock_guard lock(m_appStateMutex);
    m_appStateHandlers.erase(subscription);
}

void SandboxGoogleAds::OnApplicationFocus(bool focused)
{
    std::vector<std::function<void(GoogleAppState)>> handlers;
    {
        // The handlers are copied out and run without this lock, so one may unsubscribe without
        // deadlocking; a handler removed after the copy still hears this change.
        std::lock_guard lock(m_appStateMutex);
        for (const auto& [id, h] : m_appStateHandlers) handlers.push_back(h);
    }
    if (handlers.empty()) return;
    const GoogleAppState state = focused ? GoogleAppState::Foreground : GoogleAppState::Background;
    m_sandbox.OffMainThread([handlers = std::move(handlers), state] {
        for (const auto& h : handlers) h(state);
    });
}
} // namespace platform::vendor
