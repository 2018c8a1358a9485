/*
 * Wraps the sandbox network's full-screen ads in objects that the game holds by shared pointer.
 * Load creates such an object only after the network reports success; the object itself keeps just
 * the format and unit, by which the network finds the ad. Show passes the network's events on to
 * the object's own events, and Destroy discards the ad from the network.
 */
#include "platform/vendor/GoogleFullScreenAd.h"

#include "platform/vendor/AdSandbox.h"
#include "platform/vendor/SandboxAdNetwork.h"

namespace platform::vendor
{
void GoogleFullScreenAd::Load(SandboxGoogleAds& library, AdFormat format, const std::string& unit,
                              const GoogleAdRequest&, LoadCompletion done)
{
    library.Sandbox().CheckMainThread("Google full-screen Load");
    // The format, unit and completion are copied or moved into the callback because it may run
    // after Load has returned. The library is held by reference and must outlive the request.
    library.Network().Load(format, unit, [&library, format, unit, done = std::move(done)](const std::string& error) {
        if (!done) return;
        if (!error.empty()) return done(nullptr, error);
        done(std::make_shared<GoogleFullScreenAd>(library, format, unit), {});
    });
}

GoogleFullScreenAd::GoogleFullScreenAd(SandboxGoogleAds& library, AdFormat format, std::string unit)
    : m_library(library), m_format(format), m_unit(std::move(unit))
{
    ++s_live;
}

GoogleFullScreenAd::~GoogleFullScreenAd()
{
    --s_live;
}

bool GoogleFullScreenAd::CanShowAd() const
{
    // The network knows ads only by format and unit, so this object's own destroyed flag is
    // checked as well.
    return !m_destroyed && m_library.Network().IsReady(m_format, m_unit);
}

void GoogleFullScreenAd::Show()
{
    Show(nullptr);
}

void GoogleFullScreenAd::Show(std::function<void(const GoogleReward&)> onReward)
{
    m_library.Sandbox().CheckMainThread("Google full-screen Show");
    // The events find the ad only while the game still holds it.
    std::weak_ptr<GoogleFullScreenAd> weak = weak_from_this();
    SandboxAdNetwork::ShowEvents e;
    // Locking gives the handler a share of the ad, so it stays alive to the end of the event even
    // if a listener drops the game's last reference. An ad not owned by a shared pointer yields an
    // empty weak pointer, and its events go nowhere.
    e.opened = [weak] { if (auto a = weak.lock()) a->OnAdFullScreenContentOpened.Invoke(); };
    e.impression = [weak] { if (auto a = weak.lock()) a->OnAdImpressionRecorded.Invoke(); };
    e.paid = [weak](const std::string& currency, int64_t value) {
        if (auto a = weak.lock()) a->OnAdPaid.Invoke(GoogleAdValue{currency, value});
    };
    // The reward too is dropped once the game has released the ad. Show without arguments passes
    // an empty handler, which is skipped here.
    e.rewarded = [weak, onReward](double amount) {
        if (weak.lock() && onReward) onReward(GoogleReward{"coins", amount});
    };
    e.closed = [weak] { if (auto a = weak.lock()) a->OnAdFullScreenContentClosed.Invoke(); };
    e.failed = [weak](const std::string& error) { if (auto a = weak.lock()) a->OnAdFullScreenContentFailed.Invoke(error); };
    // A destroyed ad is gone from the inventory: the show fails as for any ad not loaded.
    m_library.Network().Show(m_format, m_unit, std::move(e));
}

void GoogleFullScreenAd::Destroy()
{
    // Discard names only the format and unit, so a repeated call could otherwise hit another ad
    // loaded later for the same unit.
    if (m_destroyed) return;
    m_destroyed = true;
    m_library.Network().Discard(m_format, m_unit);
}
} // namespace platform::vendor
