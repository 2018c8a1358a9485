#pragma once
// Sandbox analytics and crash-reporting service: events and crash-log lines appended as JSON lines to
// "analytics.jsonl" in the data folder, rotated at 5 MiB. The dependency check completes on a worker
// thread, as the real service's does.
#include "platform/runtime/Engine.h"

#include <cstddef>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::vendor
{
enum class DependencyStatus
{
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableOther
};
std::string_view StatusName(DependencyStatus status);

enum class AnalyticsLogLevel
{
    Verbose,
    Debug,
    Info,
    Warning,
    Error
};

class SandboxAnalytics final : public EngineSystem
{
public:
    /// [Units: bytes] The file is moved to "analytics.1.jsonl" before it grows past this.
    static constexpr size_t kRotateBytes = 5u << 20;

    static SandboxAnalytics& Get();
    SandboxAnalytics();
    ~SandboxAnalytics() override;

    /// Checks that the data folder can take the event file. `done` runs on a worker thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    /// Brings the analytics and crash-reporting services up; events sent before wait for it.
    void DefaultInstance();
    bool Started() const;
    void SetLogLevel(AnalyticsLogLevel level);
    void LogEvent(std::string_view name);
    /// A line of the crash-reporting log.
    void CrashLog(std::string_view line);
    /// Path of the current event file.
    std::string FilePath() const;

    void OnShutdown() override;

private:
    void Append(std::string line);
    void Write(const std::string& line);
    void JoinWorkers();

    mutable std::mutex m_mutex;
    std::string m_dir;
    bool m_started = false;
    AnalyticsLogLevel m_level = AnalyticsLogLevel::Info;
    std::vector<std::string> m_waiting;
    std::ofstream m_file;
    size_t m_size = 0;
    std::vector<std::thread> m_workers;
};
} // namespace platform::vendor
