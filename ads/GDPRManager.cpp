/*
 * Freezes the game while the consent library does its work, then restores the time scale and calls
 * the ad orchestrator's Init. The start-up flow and the privacy-options form both end in
 * OnCompleteFunction, which ignores the error, so a failed consent request still leads to Init.
 * Completions are wrapped by WithErrorHook, which adds the log line after the caller's own
 * callback.
 */
#include "ads/GDPRManager.h"

#include "ads/AdsManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/vendor/SandboxConsent.h"

namespace TovikAds
{
using platform::vendor::SandboxConsent;

GDPRManager* GDPRManager::Instance()
{
    if (GDPRManager* registered = _Instance.Get()) return registered;
    _Instance = platform::FindObjectOfType<GDPRManager>();
    return _Instance.Get();
}

void GDPRManager::Awake()
{
    if (!_Instance) _Instance = this;
}

void GDPRManager::ShowGDPR()
{
    platform::Time::SetTimeScale(0);
    auto* ads = AdsManager::Instance();
    // Init still runs when ads are disabled. The time scale is restored here because this path
    // does not reach OnCompleteFunction.
    if (ads && ads->Disable)
    {
        platform::Time::SetTimeScale(1);
        ads->Init();
        return;
    }
    platform::Ref<GDPRManager> self = this;
    GatherConsent([self](const std::optional<std::string>& error) {
        if (self) self->OnCompleteFunction(error);
    });
}

GDPRManager::Completion GDPRManager::WithErrorHook(Completion onComplete)
{
    // The returned closure may outlive this component, so the hook checks the reference first; the
    // caller's callback runs either way.
    platform::Ref<GDPRManager> self = this;
    return [self, onComplete = std::move(onComplete)](const std::optional<std::string>& error) {
        if (onComplete) onComplete(error);
        if (self) self->UpdateErrorPopup(error);
    };
}

void GDPRManager::GatherConsent(Completion onComplete)
{
    Completion done = WithErrorHook(std::move(onComplete));
    SandboxConsent::RequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    SandboxConsent::Get().RequestConsentInfoUpdate(request, [done](const std::optional<std::string>& error) {
        // An error, or consent that already allows requests, ends the flow without a form.
        // Otherwise the form's own callback ends it, so `done` is called on one path only.
        if (error || SandboxConsent::Get().CanRequestAds()) return done(error);
        SandboxConsent::Get().LoadAndShowConsentFormIfRequired(
            [done](const std::optional<std::string>& formError) { done(formError); });
    });
}

void GDPRManager::OnCompleteFunction(const std::optional<std::string>&)
{
    platform::Time::SetTimeScale(1);
    // Init can therefore run more than once in a run, for example after ShowPolicy, and what it
    // starts must tolerate that.
    if (auto* ads = AdsManager::Instance()) ads->Init();
}

void GDPRManager::ShowPolicy()
{
    platform::Time::SetTimeScale(0);
    platform::Ref<GDPRManager> self = this;
    ShowPrivacyOptionsForm([self](const std::optional<std::string>& error) {
        if (self) self->OnCompleteFunction(error);
    });
}

void GDPRManager::ShowPrivacyOptionsForm(Completion onComplete)
{
    SandboxConsent::Get().ShowPrivacyOptionsForm(WithErrorHook(std::move(onComplete)));
}

void GDPRManager::ResetConsentInformation()
{
    SandboxConsent::Get().Reset();
}

bool GDPRManager::CanRequestAds() const
{
    return SandboxConsent::Get().CanRequestAds();
}

// Consent errors are not shown to the player: the flow goes on as if they had answered.
void GDPRManager::UpdateErrorPopup(const std::optional<std::string>& message)
{
    if (message) platform::Log::Info("Consent: " + *message);
}
} // namespace TovikAds
