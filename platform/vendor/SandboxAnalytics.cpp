/*
 * Turns events and crash lines into one JSON object per line and appends them to a file in the
 * persistent data folder, moving a full file aside. Lines logged before the service starts wait in
 * memory and are written in order once the file is opened. One mutex guards the started flag, the
 * level, the waiting lines, the file and the worker list. Dependency checks run on their own
 * threads, which are joined at shutdown or destruction.
 */
#include "platform/vendor/SandboxAnalytics.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Time.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>

namespace platform::vendor
{
namespace
{
constexpr const char* kFileName = "analytics.jsonl";
constexpr const char* kRotatedName = "analytics.1.jsonl";

long long UnixMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Line(std::string_view type, std::string_view key, std::string_view value)
{
    nlohmann::json j;
    j["time_ms"] = UnixMillis();
    j["type"] = type;
    j[std::string(key)] = value;
    // An indent of -1 and JSON's escaping of line breaks keep a record on one line. Invalid UTF-8
    // is replaced, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
std::string_view LevelName(AnalyticsLogLevel level)
{
    switch (level)
    {
    case AnalyticsLogLevel::Verbose: return "verbose";
    case AnalyticsLogLevel::Debug: return "debug";
    case AnalyticsLogLevel::Info: return "info";
    case AnalyticsLogLevel::Warning: return "warning";
    case AnalyticsLogLevel::Error: return "error";
    }
    return "info";
}
} // namespace

std::string_view StatusName(DependencyStatus status)
{
    switch (status)
    {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

SandboxAnalytics& SandboxAnalytics::Get()
{
    return Engine::Get().System<SandboxAnalytics>();
}

SandboxAnalytics::SandboxAnalytics() : m_dir(Application::PersistentDataPath()) {}

SandboxAnalytics::~SandboxAnalytics()
{
    // Destroying a thread that is still joinable ends the program. After a shutdown the list is
    // already empty.
    JoinWorkers();
}

void SandboxAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done)
{
    std::lock_guard lock(m_mutex);
    // `done` runs on the worker thread, not the caller's. The worker copies the folder and does
    // not hold the lock, so `done` may log.
    m_workers.emplace_back([dir = m_dir, done = std::move(done)] {
        std::error_code ec;
        DependencyStatus status = DependencyStatus::Available;
        // With an error code the test returns false instead of throwing, so a path that cannot be
        // examined also counts as missing.
        if (dir.empty() || !std::filesystem::is_directory(dir, ec))
            status = DependencyStatus::UnavailableMissing;
        else
        {
            const auto perms = std::filesystem::status(dir, ec).permissions();
            if (ec || (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
                status = DependencyStatus::UnavailablePermission;
        }
        if (done) done(status);
    });
}

void SandboxAnalytics::DefaultInstance()
{
    std::lock_guard lock(m_mutex);
    if (m_started) return;
    m_started = true;
    const auto path = std::filesystem::path(m_dir) / kFileName;
    std::error_code ec;
    // Starts from what earlier sessions left, so the rotation limit applies to the whole file.
    m_size = std::filesystem::exists(path, ec) ? static_cast<size_t>(std::filesystem::file_size(path, ec)) : 0;
    m_file.open(path, std::ios::app | std::ios::binary);
    // Comes ahead of the waiting lines although their times are earlier, since each was stamped
    // when it was logged.
    Write(Line("service_start", "log_level", LevelName(m_level)));
    for (const auto& line : m_waiting) Write(line);
    m_waiting.clear();
}

bool SandboxAnalytics::Started() const
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

void SandboxAnalytics::SetLogLevel(AnalyticsLogLevel level)
{
    std::lock_guard lock(m_mutex);
    // Reported in the service_start line, so it has to be set before the service starts to appear
    // there.
    m_level = level;
}

void SandboxAnalytics::LogEvent(std::string_view name)
{
    Append(Line("event", "name", name));
}

void SandboxAnalytics::CrashLog(std::string_view line)
{
    Append(Line("crash_log", "line", line));
}

std::string SandboxAnalytics::FilePath() const
{
    return (std::filesystem::path(m_dir) / kFileName).string();
}

void SandboxAnalytics::Append(std::string line)
{
    // The test and the write share one lock; otherwise a line could join the waiting list just
    // after the start had emptied it.
    std::lock_guard lock(m_mutex);
    if (!m_started)
        m_waiting.push_back(std::move(line));
    else
        Write(line);
}

// Called with the lock held.
void SandboxAnalytics::Write(const std::string& line)
{
    if (!m_file.is_open()) return;
    // The extra 1 is the line break: with a limit of 100 and 90 bytes written, 9 characters still
    // fit and 10 rotate. An empty file is not rotated, so an overlong line is written whole.
    if (m_size + line.size() + 1 > kRotateBytes && m_size > 0)
    {
        m_file.close();
        std::error_code ec;
        const auto dir = std::filesystem::path(m_dir);
        // Replaces the previous rotated file, so one older file is kept.
        std::filesystem::rename(dir / kFileName, dir / kRotatedName, ec);
        // Truncating keeps the zero size true even if the rename failed.
        m_file.open(dir / kFileName, std::ios::trunc | std::ios::binary);
        m_size = 0;
    }
    m_file << line << '\n';
    // Passes the line to the system at once, so it survives a crash of the process.
    m_file.flush();
    m_size += line.size() + 1;
}

void SandboxAnalytics::JoinWorkers()
{
    // Taken out under the lock but joined without it: a worker whose callback logs needs the
    // mutex, and waiting for it with the lock held would never end.
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
    }
    for (auto& w : workers)
        if (w.joinable()) w.join();
}

void SandboxAnalytics::OnShutdown()
{
    // Comes before the lock, which it takes itself, and lets lines logged by the last callbacks
    // reach the file before it closes.
    JoinWorkers();
    std::lock_guard lock(m_mutex);
    m_file.close();
}
} // namespace platform::vendor
