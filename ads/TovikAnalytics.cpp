/*
 * Cleans event names and passes them to the analytics service and the log. Start counts the
 * session and begins an asynchronous dependency check, whose result is handed to the main thread,
 * where the service is brought up or an error logged. Both senders share one two-step filter, but
 * crash text reaches the service unfiltered and only its log line is cleaned.
 */
#include "ads/TovikAnalytics.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"
#include "platform/vendor/SandboxAnalytics.h"

namespace TovikAds
{
namespace
{
bool IsLeadingJunk(char c)
{
    return c == '.' || c == ' ' || (c >= '0' && c <= '9');
}

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
} // namespace

// The search result is kept in the slot, so later calls skip the search; while nothing is found,
// each call searches again.
TovikAnalytics* TovikAnalytics::Instance()
{
    if (TovikAnalytics* registered = _Instance.Get()) return registered;
    _Instance = platform::FindObjectOfType<TovikAnalytics>();
    return _Instance.Get();
}

void TovikAnalytics::Awake()
{
    if (!_Instance) _Instance = this;
}

std::string_view TovikAnalytics::TrimLeading(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && IsLeadingJunk(text[start]))
        ++start;
    return text.substr(start);
}

// Each space becomes an underscore before the test, so it counts as an allowed character and is
// not merged: "a  b" gives "a__b", while "a--b" gives "a_b".
std::string TovikAnalytics::ReplaceDisallowed(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool inRun = false;
    for (char c : text)
    {
        if (c == ' ') c = '_';
        if (IsNameChar(c))
        {
            out += c;
            inRun = false;
        }
        else if (!inRun)
        {
            out += '_';
            inRun = true;
        }
    }
    return out;
}

// Trimming comes first, while the leading spaces are still spaces: "12. Level 3!" becomes "Level
// 3!", then "Level_3_".
std::string TovikAnalytics::Filter(std::string_view text)
{
    return ReplaceDisallowed(TrimLeading(text));
}

void TovikAnalytics::Start()
{
    platform::Prefs::SetInt("Session", platform::Prefs::GetInt("Session", 0) + 1);
    InitCrashlytics();
}

void TovikAnalytics::InitCrashlytics()
{
    using namespace platform::vendor;
    platform::Engine* engine = &platform::Engine::Get();
    // The posted task tests this handle and does nothing if the component is gone by then.
    platform::Ref<TovikAnalytics> self = this;
    // The check completes on a worker thread; its outcome waits for the main thread.
    SandboxAnalytics::Get().CheckAndFixDependenciesAsync([engine, self](DependencyStatus status) {
        engine->PostToMainThread([self, status] {
            if (!self) return;
            if (status == DependencyStatus::Available)
                SandboxAnalytics::Get().DefaultInstance();
            else
                platform::Log::Error("Could not resolve all analytics dependencies: " +
                                     std::string(StatusName(status)));
        });
    });
    SandboxAnalytics::Get().SetLogLevel(AnalyticsLogLevel::Debug);
}

void TovikAnalytics::LogEvent(std::string_view text)
{
    const std::string name = Filter(text);
    platform::vendor::SandboxAnalytics::Get().LogEvent(name);
    platform::Log::Info(name);
}

void TovikAnalytics::CrashlyticsEvent(std::string_view text)
{
    platform::vendor::SandboxAnalytics::Get().CrashLog(text);
    platform::Log::Info(Filter(text));
}
} // namespace TovikAds
