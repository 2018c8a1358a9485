#pragma once
// Delayed work: game-time routines (resumed in the Routines phase) and real-time tasks with the
// main-thread queue (resumed in the Tasks phase).
#include "platform/runtime/Routine.h"
#include "platform/runtime/detail/Clock.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::detail
{
class Scheduler
{
public:
    explicit Scheduler(Clock& clock) : m_clock(clock) {}

    void RegisterRoutine(const std::shared_ptr<RoutineState>& s) { m_routines.push_back(s); }
    /// Resumes `h` once real time reaches `due`.
    void ScheduleDelay(std::coroutine_handle<> h, Micros due);
    /// Resumes `h` in the next frame's Tasks phase.
    void ScheduleYield(std::coroutine_handle<> h);
    /// Thread-safe.
    void Post(std::function<void()> fn);

    void ResumeRoutines();
    void ResumeTasks();
    /// Frees every routine frame and forgets waiting tasks (shutdown).
    void Clear();

private:
    struct DelayEntry
    {
        Micros due;
        uint64_t seq;
        std::coroutine_handle<> handle;
    };

    Clock& m_clock;
    std::vector<std::shared_ptr<RoutineState>> m_routines;
    std::vector<DelayEntry> m_delays;
    std::vector<std::pair<unsigned long long, std::coroutine_handle<>>> m_yields;
    uint64_t m_delaySeq = 0;
    std::mutex m_postMutex;
    std::vector<std::function<void()>> m_posted;
};
} // namespace platform::detail
