#pragma once
// The ad package's analytics sender: cleans each event name and sends it to the analytics service,
// counts app starts under "Session" and brings the analytics and crash-reporting services up.
#include "platform/runtime/Component.h"

#include <string>
#include <string_view>

namespace TovikAds
{
class TovikAnalytics : public platform::Component
{
public:
    /// The registered component, else the first active one in the loaded scenes, else nullptr.
    static TovikAnalytics* Instance();

    /// Counts this start, then InitCrashlytics.
    void Start() override;
    /// Starts the service's dependency check; its outcome is handled on the main thread.
    void InitCrashlytics();
    /// Sends one event named Filter(text) and writes the name to the log.
    void LogEvent(std::string_view text);
    /// Adds the unfiltered text to the crash-reporting log and writes the filtered one to the log.
    void CrashlyticsEvent(std::string_view text);
    /// The service's name cleaner: drops leading full stops, digits and spaces, turns spaces into
    /// "_" and every run of other characters outside [a-zA-Z0-9_] into one "_". Never shortens.
    static std::string Filter(std::string_view text);

    // --- Cleaning steps, shared with the game's own front end ---
    /// `text` without its leading full stops, digits and spaces.
    static std::string_view TrimLeading(std::string_view text);
    /// Spaces become "_", then every run of characters outside [a-zA-Z0-9_] one "_".
    static std::string ReplaceDisallowed(std::string_view text);

    /// Claims the slot when it is empty.
    void Awake() override;

private:
    static inline platform::Ref<TovikAnalytics> _Instance;
};
} // namespace TovikAds
