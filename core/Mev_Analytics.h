#pragma once
// The game's only way to send analytics events: cleans the name, then hands it to the ad
// package's analytics component and to the follow hook.
#include <string>
#include <string_view>

namespace game
{
class Mev_Analytics
{
public:
    /// Sends one event named after `text`. A missing analytics component or follow hook writes an
    /// error line instead; the caller goes on.
    static void LogEvent(std::string_view text);
    /// The name cleaner: drops leading full stops, digits and spaces, deletes the log markup, turns
    /// spaces into "_" and every run of other characters outside [a-zA-Z0-9_] into one "_".
    static std::string Mev_Filter(std::string_view text);
};
} // namespace game
