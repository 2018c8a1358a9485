#pragma once
// Scripted input: timed steps on the virtual names, from code or from a script file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class InputBindings;

/// One line of an input script.
struct InputScriptStep
{
    enum class Action : uint8_t
    {
        Press,   ///< down for one frame, released the next
        Hold,    ///< down (or the axis at `value`) until released
        Release, ///< up, axis back to 0
        Click,   ///< a UI element by object path
        Focus,   ///< the window gains ("on") or loses ("off") focus, as when the player switches apps
        Quit     ///< ends the program
    };
    /// Seconds of real time after the script starts. [Units: s] [Limit: >= 0]
    double at = 0;
    Action action = Action::Press;
    /// Virtual name, or object path for Click.
    std::string target;
    float value = 1;
    /// Line in the file, for messages.
    int line = 0;
};

/// A parsed script. Text format, one step per line ('#' starts a comment):
///   at <seconds> press <Name> [value]
///   at <seconds> hold <Name> [value]
///   at <seconds> release <Name>
///   at <seconds> click <Object/Path>
///   at <seconds> focus on|off
///   at <seconds> quit
/// Names may contain spaces ("Mouse X"); a trailing number on a press or hold line is the axis value
/// (default 1), clamped to -1..1; a line whose value is NaN or infinite is dropped. Lines end in
/// LF, CRLF or CR; a UTF-8 byte-order mark is skipped.
class InputScript
{
public:
    /// Steps sorted by time (lines with equal times keep their order); nullopt with `error`
    /// ("line N: ...") when a line is malformed.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    /// Parse on a file. [Limit: file <= 1 MiB]
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    /// Drops press, hold and release steps on names `bindings` does not have, with one warning per name.
    void KeepKnownNames(const InputBindings& bindings);

    const std::vector<InputScriptStep>& Steps() const { return m_steps; }
    /// Lines dropped or changed, as "line N: ...".
    const std::vector<std::string>& Warnings() const { return m_warnings; }

private:
    void Warn(int line, const std::string& what);

    std::vector<InputScriptStep> m_steps;
    std::vector<std::string> m_warnings;
};
} // namespace platform
