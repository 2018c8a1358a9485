/*
 * Simulates a consent client on top of the ad sandbox. An information update stores a region after
 * a short delay, and that region together with the saved choice decides whether a form is needed
 * and whether ads may be requested. Opening a form gives it the sandbox clock and a callback that
 * saves the answer; the Consent phase then ticks the form and destroys it once it reports that it
 * is finished.
 */
#include "platform/vendor/SandboxConsent.h"

#include "platform/runtime/Prefs.h"
#include "platform/vendor/AdSandbox.h"
#include "platform/vendor/ConsentForm.h"

namespace platform::vendor
{
namespace
{
// Where the sandbox keeps the user's choice: 1 consented, 0 refused.
constexpr std::string_view kChoiceKey = "SandboxConsentChoice";
// [Units: s, real time]
constexpr double kUpdateLatency = 0.3;
} // namespace

SandboxConsent& SandboxConsent::Get()
{
    return Engine::Get().System<SandboxConsent>();
}

SandboxConsent::SandboxConsent() = default;
// Defined here, where ConsentForm is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
SandboxConsent::~SandboxConsent() = default;

void SandboxConsent::RequestConsentInfoUpdate(const RequestParameters& parameters, Done done)
{
    AdSandbox& sandbox = AdSandbox::Get();
    const bool fails = sandbox.Profile().consentUpdateError;
    const std::string region = parameters.debugGeography.empty() ? sandbox.Profile().consentRegion
                                                                 : parameters.debugGeography;
    sandbox.After(kUpdateLatency, [this, fails, region, done = std::move(done)] {
        // A failed update leaves the flag and region of an earlier successful one in place.
        if (!fails)
        {
            m_updated = true;
            m_region = region;
        }
        if (done) done(fails ? std::optional<std::string>("Consent information update failed: no connection")
                             : std::nullopt);
    });
}

bool SandboxConsent::FormRequired() const
{
    // Only the key's presence counts, so a stored refusal (0) ends the need for a form just as
    // consent (1) does.
    return m_region == "EEA" && !Prefs::HasKey(kChoiceKey);
}

bool SandboxConsent::CanRequestAds() const
{
    // Before the first update the region is empty and no form seems required, so m_updated has to
    // be checked as well.
    return m_updated && !FormRequired();
}

void SandboxConsent::LoadAndShowConsentFormIfRequired(Done done)
{
    if (!m_updated)
    {
        AdSandbox::Get().After(0, [done] { if (done) done("Consent information was not updated"); });
        return;
    }
    if (!FormRequired())
    {
        AdSandbox::Get().After(0, [done] { if (done) done(std::nullopt); });
        return;
    }
    Open(false, std::move(done));
}

void SandboxConsent::ShowPrivacyOptionsForm(Done done)
{
    if (m_form)
    {
        AdSandbox::Get().After(0, [done] { if (done) done("A consent form is already showing"); });
        return;
    }
    Open(true, std::move(done));
}

void SandboxConsent::Open(bool privacyOptions, Done done)
{
    const bool autoAnswer = AdSandbox::Get().Profile().autoClose;
    m_form = std::make_unique<ConsentForm>(privacyOptions, autoAnswer, AdSandbox::Get().Now(),
                                           [done = std::move(done)](bool consented) {
                                               Prefs::SetInt(kChoiceKey, consented ? 1 : 0);
                                               AdSandbox::Get().After(0, [done] { if (done) done(std::nullopt); });
                                           });
}

void SandboxConsent::Reset()
{
    Prefs::DeleteKey(kChoiceKey);
    m_updated = false;
}

void SandboxConsent::OnPostLateUpdate()
{
    if (m_form && m_form->Tick(AdSandbox::Get().Now())) m_form.reset();
}

void SandboxConsent::OnShutdown()
{
    m_form.reset();
}
std::span<const Phase> SandboxConsent::Phases() const
{
    // Static, because the returned span only points at the array.
    static constexpr Phase kPhases[] = {Phase::Consent};
    return kPhases;
}

void SandboxConsent::Run(Phase)
{
    OnPostLateUpdate();
}
} // namespace platform::vendor
