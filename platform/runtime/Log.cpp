#include "platform/runtime/Log.h"

#include <cstdio>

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
};

LogState& State()
{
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
    if (s.sink)
    {
        s.sink(level, line);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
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
    for (const auto& l : m_lines) n += l.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}
} // namespace platform
