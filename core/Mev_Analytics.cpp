/*
 * Turns a possibly decorated text into a plain event name and sends it on. LogEvent filters the
 * text once, then gives the same name first to the analytics component and then to the follow
 * hook. Both are looked up on each call, and a missing one ends in the shared error line.
 */
#include "core/Mev_Analytics.h"

#include "ads/TovikAnalytics.h"
#include "core/AnalyticFollow.h"
#include "core/Mev_Log.h"
#include "platform/runtime/Log.h"

#include <array>
#include <exception>
#include <stdexcept>

namespace game
{
namespace
{
// The markup of the game's own coloured log lines, deleted in this order.
constexpr std::array<std::string_view, 12> kMarkers = {"<color=yellow>",
                                                       "<color=red>",
                                                       "<color=green>",
                                                       "<color=blue>",
                                                       "<color=lightblue>",
                                                       "<color=white>",
                                                       "</color>",
                                                       " \u2192 ",
                                                       "<B>",
                                                       "</B>",
                                                       "[",
                                                       "]"};

void DeleteAll(std::string& s, std::string_view marker)
{
    // The search resumes at the cut, because the following text has moved there; this also catches
    // copies that stand side by side.
    for (size_t at = s.find(marker); at != std::string::npos; at = s.find(marker, at))
        s.erase(at, marker.size());
}
} // namespace

// The markup goes before the characters are replaced, so a decorated text gives the plain name.
std::string Mev_Analytics::Mev_Filter(std::string_view text)
{
    std::string s(TovikAds::TovikAnalytics::TrimLeading(text));
    // Traced for Arrow(Bold("Shop")): the arrow goes with its surrounding spaces, then the bold
    // tags, then the brackets, leaving "Shop". Were the arrow's spaces still there, the next step
    // would turn them into underscores.
    for (std::string_view marker : kMarkers)
        DeleteAll(s, marker);
    return TovikAds::TovikAnalytics::ReplaceDisallowed(s);
}

void Mev_Analytics::LogEvent(std::string_view text)
{
    try
    {
        const std::string name = Mev_Filter(text);
        auto* analytics = TovikAds::TovikAnalytics::Instance();
        if (!analytics) throw std::runtime_error("no analytics component");
        // The event is sent before the hook is looked up, so a missing hook logs the error
        // although the event has already been handed over.
        analytics->LogEvent(name);
        auto* follow = AnalyticFollow::Instance();
        if (!follow) throw std::runtime_error("no AnalyticFollow");
        follow->AddToFollowList(name);
    }
    catch (const std::exception&)
    {
        platform::Log::Error(Mev_Log::Arrow(Mev_Log::ColorRed(Mev_Log::Bold("Mev_Analytic"))) +
                             Mev_Log::Bold("Analytic Error"));
    }
}
} // namespace game
