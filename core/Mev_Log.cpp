/*
 * Wraps a copy of the text in markup, so the helpers can be nested in one another. Mev_Analytics
 * deletes these same markers from event names, so markup added here must be added to its list too.
 */
#include "core/Mev_Log.h"

#include "platform/runtime/Log.h"

namespace game
{
std::string Mev_Log::ColorRed(std::string_view s) { return "<color=red>" + std::string(s) + "</color>"; }
std::string Mev_Log::ColorLightBlue(std::string_view s) { return "<color=lightblue>" + std::string(s) + "</color>"; }
std::string Mev_Log::ColorGreen(std::string_view s) { return "<color=green>" + std::string(s) + "</color>"; }
std::string Mev_Log::Arrow(std::string_view s) { return std::string(s) + " \u2192 "; }
std::string Mev_Log::Bold(std::string_view s) { return "<B>[" + std::string(s) + "]</B>"; }
void Mev_Log::LogEvent(std::string_view msg) { platform::Log::Info(Arrow(Bold("Mev_Log")) + std::string(msg)); }
// Passing the function out from here spares the header's template an include of the engine log.
Mev_Log::LogFunction Mev_Log::InfoFunction() { return &platform::Log::Info; }
} // namespace game
