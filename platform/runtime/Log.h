#pragma once
// Engine log: three levels, one enabled flag, the debug-build flag and a capture hook for tests.
// Beside it, the diagnostics channel: problems with the player's files, the store, fonts and the
// command line, written to stderr in every build.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
enum class LogLevel
{
    Info,
    Warning,
    Error
};

namespace Log
{
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

/// Off drops every line, of every level.
bool Enabled();
void SetEnabled(bool enabled);
/// True in debug builds, or in any build run with --dev.
bool IsDebugBuild();
void SetDebugBuild(bool debug);
/// Sends lines to `sink` instead of the console; an empty function restores the console.
void SetSink(std::function<void(LogLevel, std::string_view)> sink);
} // namespace Log

/// Problems the player must hear about (their files, the store, fonts, the command line). Written
/// to stderr as "aegis: warning: ..." in every build, whatever Log::Enabled() says; a capture
/// (Log::SetSink, LogCapture) receives them instead, like log lines. Main thread only.
namespace Diagnostics
{
void Warning(std::string_view line);
void Error(std::string_view line);
/// Writes `line` only the first time this run: a failure that repeats is said once.
void WarningOnce(std::string_view line);
void ErrorOnce(std::string_view line);
/// Forgets the lines said once (a new engine run).
void ResetOnce();
/// `text` cut to at most `maxBytes` (on a character boundary, "..." marking the cut) with control
/// characters written as \xNN: outside text quoted in a message stays one short line.
std::string Excerpt(std::string_view text, size_t maxBytes = 48);
} // namespace Diagnostics

/// Collects log lines while alive (tests); restores the previous sink afterwards.
class LogCapture
{
public:
    struct Line
    {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<Line>& Lines() const { return m_lines; }
    /// Whether a line contains `fragment` (at `level`, when given).
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
    std::function<void(LogLevel, std::string_view)> m_previous;
};
} // namespace platform
