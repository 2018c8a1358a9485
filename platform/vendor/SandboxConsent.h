#pragma once
// Sandbox consent client: consent information by region, a consent form on first run, the privacy
// options form, and the choice kept in the prefs store. Callbacks come on the main thread.
#include "platform/runtime/Engine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::vendor
{
class ConsentForm;

class SandboxConsent final : public EngineSystem
{
public:
    /// nullopt: no error.
    using Done = std::function<void(const std::optional<std::string>& error)>;
    struct RequestParameters
    {
        bool tagForUnderAgeOfConsent = false;
        /// Empty: the profile's region.
        std::string debugGeography;
        std::vector<std::string> testDeviceIds;
    };

    static SandboxConsent& Get();
    SandboxConsent();
    ~SandboxConsent() override;

    void RequestConsentInfoUpdate(const RequestParameters& parameters, Done done);
    /// Consent was given or refused, or the region needs none.
    bool CanRequestAds() const;
    /// Shows the consent form when the region needs one and no choice is stored.
    void LoadAndShowConsentFormIfRequired(Done done);
    void ShowPrivacyOptionsForm(Done done);
    void Reset();
    bool FormOpen() const { return m_form != nullptr; }

    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;
    void OnPostLateUpdate();
    void OnShutdown() override;

private:
    bool FormRequired() const;
    void Open(bool privacyOptions, Done done);

    bool m_updated = false;
    std::string m_region;
    std::unique_ptr<ConsentForm> m_form;
};
} // namespace platform::vendor
