#pragma once
// Gathers advertising consent before any network starts, with the game frozen meanwhile, and hands
// over to the orchestrator's Init whatever the outcome. Also opens the privacy-options form.
#include "platform/runtime/Component.h"

#include <functional>
#include <optional>
#include <string>

namespace TovikAds
{
class GDPRManager : public platform::Component
{
public:
    /// The error message, or nullopt.
    using Completion = std::function<void(const std::optional<std::string>&)>;

    /// The registered component, else the first active one in the loaded scenes, else nullptr.
    static GDPRManager* Instance();
    void Awake() override;

    /// The start-up consent flow: time scale 0 until it ends; no consent asked while ads are disabled.
    void ShowGDPR();
    /// Runs `onComplete`, then UpdateErrorPopup, exactly once.
    void GatherConsent(Completion onComplete);
    /// Ends a flow: time scale 1, then the orchestrator's Init.
    void OnCompleteFunction(const std::optional<std::string>& errorMessage);
    /// The privacy-options form; dismissing it re-runs Init.
    void ShowPolicy();
    void ShowPrivacyOptionsForm(Completion onComplete);
    void ResetConsentInformation();
    bool CanRequestAds() const;
    /// Error hook of every completion; shows nothing.
    void UpdateErrorPopup(const std::optional<std::string>& message);

private:
    Completion WithErrorHook(Completion onComplete);

    static inline platform::Ref<GDPRManager> _Instance;
};
} // namespace TovikAds
