#pragma once
// Coloured debug lines in the console's rich-text tags.
#include <string>
#include <string_view>
#include <type_traits>

namespace game
{
class Mev_Log
{
public:
    // --- Markup ---
    /// "<color=red>" + myStr + "</color>"
    static std::string ColorRed(std::string_view myStr);
    /// "<color=lightblue>" + myStr + "</color>"
    static std::string ColorLightBlue(std::string_view myStr);
    /// "<color=green>" + myStr + "</color>"
    static std::string ColorGreen(std::string_view myStr);
    /// myStr + " → "
    static std::string Arrow(std::string_view myStr);
    /// "<B>[" + myStr + "]</B>"
    static std::string Bold(std::string_view myStr);

    // --- Lines ---
    /// One info line: "<B>[Mev_Log]</B> → " followed by `msg`.
    static void LogEvent(std::string_view msg);
    /// Context-object form (a scene object or an asset): hands the info function, the prefix and
    /// the values to DoLog, which writes nothing, so these lines never reach the log.
    template <class Context, class... Values>
        requires std::is_class_v<Context>
    static void LogEvent(const Context* myObj, const Values&... msg)
    {
        DoLog(InfoFunction(), Arrow(Bold("Mev_Log")), myObj, msg...);
    }

private:
    using LogFunction = void (*)(std::string_view);
    static LogFunction InfoFunction();
    template <class... Values>
    static void DoLog(LogFunction, const std::string& /*prefix*/, const void* /*myObj*/, const Values&...)
    {
    }
};
} // namespace game
