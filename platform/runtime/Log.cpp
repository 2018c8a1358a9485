/*
 * Sends log lines and diagnostics to one shared sink, or to the console while no sink is set. Both
 * channels meet in a single state object, but the enabled flag stops only the log channel.
 * LogCapture installs itself as that sink and puts the earlier one back when destroyed, so nested
 * captures must end in reverse order of their start.
 */
#include "platform/runtime/Log.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace platform
{
namespace
{
struct LogState
{
    bool enabled = true;
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif
    std::function<void(LogLevel, std::string_view)> sink;
    std::set<std::string, std::less<>> saidOnce;
};

LogState& State()
{
    // Built on the first call, so logging also works from other static initialisers.
    static LogState s;
    return s;
}
} // namespace

namespace Log
{
void Write(LogLevel level, std::string_view line)
{
    LogState& s = State();
    if (!s.enabled) return;
    // A sink gets the bare line and its level; the prefix is added for the console alone.
    if (s.sink)
    {
        s.sink(level, line);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    std::fflush(out);
}

void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }
bool Enabled() { return State().enabled; }
void SetEnabled(bool enabled) { State().enabled = enabled; }
bool IsDebugBuild() { return State().debugBuild; }
void SetDebugBuild(bool debug) { State().debugBuild = debug; }
void SetSink(std::function<void(LogLevel, std::string_view)> sink) { State().sink = std::move(sink); }
} // namespace Log

namespace Diagnostics
{
namespace
{
void Write(LogLevel level, std::string_view line, bool once)
{
    LogState& s = State();
    // The key is the text alone, so a warning and an error with the same words count as one.
    if (once && !s.saidOnce.emplace(line).second) return;
    if (s.sink)
    {
        s.sink(level, line);
        return;
    }
    std::fprintf(stderr, "aegis: %s: %.*s\n", level == LogLevel::Error ? "error" : "warning",
                 static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}
} // namespace

void Warning(std::string_view line) { Write(LogLevel::Warning, line, false); }
void Error(std::string_view line) { Write(LogLevel::Error, line, false); }
void WarningOnce(std::string_view line) { Write(LogLevel::Warning, line, true); }
void ErrorOnce(std::string_view line) { Write(LogLevel::Error, line, true); }

void ResetOnce() { State().saidOnce.clear(); }

std::string Excerpt(std::string_view text, size_t maxBytes)
{
    // With maxBytes 2, the bytes 61 C3 A9 would be cut before A9, a continuation byte; end steps
    // back to 1 and the result is "a...".
    size_t end = std::min(text.size(), maxBytes);
    // Never cut a UTF-8 sequence in two.
    if (end < text.size())
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    std::string out;
    for (size_t i = 0; i < end; ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
        {
            // Room for the backslash, the x, two digits and the terminator; a newline becomes
            // \x0A, so the result can exceed maxBytes.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
        else
            out += static_cast<char>(c);
    }
    if (end < text.size()) out += "...";
    return out;
}
} // namespace Diagnostics

// The old sink is copied before the body replaces it.
LogCapture::LogCapture() : m_previous(State().sink)
{
    Log::SetSink([this](LogLevel level, std::string_view line) { m_lines.push_back({level, std::string(line)}); });
}

LogCapture::~LogCapture() { Log::SetSink(m_previous); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const
{
    for (const auto& l : m_lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(std::string_view fragment) const
{
    size_t n = 0;
    // Counts matching lines, not occurrences within a line.
    for (const auto& l : m_lines) n += l.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}
} // namespace platform
