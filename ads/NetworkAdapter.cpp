#include "ads/NetworkAdapter.h"

#include "ads/AdsConfigLoader.h"
#include "ads/AdsManager.h"
#include "ads/TovikAnalytics.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Task.h"
#include "platform/vendor/AdSandbox.h"

namespace TovikAds
{
namespace
{
platform::Task<> RunLater(platform::Ref<platform::Component> owner, double ms, std::function<void()> fn)
{
    co_await platform::Delay(ms);
    if (owner) fn();
}

void Reload()
{
    if (auto* ads = AdsManager::Instance()) ads->LoadAd();
}
} // namespace

NetworkAdapter::NetworkAdapter(std::string letter, std::string displayName)
    : m_letter(std::move(letter)), m_displayName(std::move(displayName))
{
}

platform::vendor::SandboxAdNetwork& NetworkAdapter::Client() const
{
    return platform::vendor::AdSandbox::Get().Network(m_letter, m_displayName);
}

AdsConfigAndroid* NetworkAdapter::Config()
{
    auto* loader = AdsConfigLoader::Instance();
    return loader ? loader->adsConfigAndroid.get() : nullptr;
}

void NetworkAdapter::Analytics(std::string_view name)
{
    if (auto* analytics = TovikAnalytics::Instance()) analytics->LogEvent(name);
}

void NetworkAdapter::AfterRealtime(double seconds, std::function<void()> fn)
{
    RunLater(this, seconds * 1000.0, std::move(fn));
}

void NetworkAdapter::LoadFullScreen(platform::vendor::AdFormat format, const std::string& unit)
{
    const std::string what = m_displayName + " " + std::string(platform::vendor::FormatName(format));
    Client().Load(format, unit, [what](const std::string& error) {
        if (!error.empty()) platform::Log::Info(what + " failed to load: " + error);
    });
}

bool NetworkAdapter::Ready(platform::vendor::AdFormat format, const std::string& unit) const
{
    return !unit.empty() && Client().IsReady(format, unit);
}

void NetworkAdapter::ShowFullScreen(platform::vendor::AdFormat format, const std::string& unit,
                                    const ShowEventNames& names, std::function<void(bool)> reward,
                                    std::function<void()> onOpened, std::function<void()> onClosed)
{
    platform::Ref<platform::Component> self = this;
    platform::vendor::SandboxAdNetwork::ShowEvents events;
    events.opened = [self, names, onOpened] {
        if (!self) return;
        Analytics(names.shown);
        if (onOpened) onOpened();
    };
    events.rewarded = [self, reward](double) {
        if (self && reward) reward(true);
    };
    events.closed = [self, names, onClosed] {
        if (!self) return;
        Analytics(names.end);
        if (onClosed) onClosed();
        Reload();
    };
    events.failed = [self, names, reward](const std::string& error) {
        if (!self) return;
        platform::Log::Info("Ad failed to show: " + error);
        Analytics(names.error);
        if (reward) reward(false);
        Reload();
    };
    Client().Show(format, unit, std::move(events));
}

void NetworkAdapter::LoadBannerAt(platform::vendor::AdFormat format, const std::string& unit,
                                  platform::vendor::BannerPosition position, platform::Vector2 size,
                                  std::function<void(bool)> done)
{
    platform::Ref<platform::Component> self = this;
    Client().LoadBanner(format, unit, position, size, [self, done](const std::string& error) {
        if (self && done) done(error.empty());
    });
}
} // namespace TovikAds
