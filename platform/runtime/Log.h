#pragma once
// Engine log: three levels, one enabled flag, the debug-build flag and a capture hook for tests.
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
