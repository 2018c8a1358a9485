#pragma once
// Coloured debug lines in the console's rich-text tags.
#include <string>
#include <string_view>

namespace platform
{
class Object;
}

namespace game
{
class Mev_Log
{
public:
    static std::string ColorRed(std::string_view myStr);
    static std::string ColorLightBlue(std::string_view myStr);
    static std::string ColorGreen(std::string_view myStr);
    static std::string Arrow(std::string_view myStr);
    static std::string Bold(std::string_view myStr);
    /// One info line: "<B>[Mev_Log]</B> → " followed by `msg`.
    static void LogEvent(std::string_view msg);
    /// Context-object form: prepares the line and hands it to DoLog, which writes nothing.
    template <class... Values>
    static void LogEvent(const platform::Object* myObj, const Values&... msg)
    {
        DoLog(nullptr, Arrow(Bold("Mev_Log")), myObj, sizeof...(msg));
        ((void)msg, ...);
    }

private:
    using LogFunction = void (*)(std::string_view);
    static void DoLog(LogFunction, const std::string&, const platform::Object*, size_t) {}
};
} // namespace game
