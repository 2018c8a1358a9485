/*
 * Holds suspended coroutines and posted functions, and runs them when a frame calls ResumeRoutines
 * or ResumeTasks. Routines stay listed and have their wait condition checked on each pass, and
 * their frames are destroyed here; a delay or yield entry is removed before its single resume.
 * Only the posted queue is guarded by a mutex, so the other lists belong to one thread.
 */
#include "platform/runtime/detail/Scheduler.h"

#include <algorithm>

namespace platform::detail
{
void Scheduler::ScheduleDelay(std::coroutine_handle<> h, Micros due)
{
    // The sequence number breaks ties, so delays due at the same time resume in the order they
    // were scheduled.
    m_delays.push_back({due, m_delaySeq++, h});
}

void Scheduler::ScheduleYield(std::coroutine_handle<> h)
{
    // A yield made in frame 10 is tagged 11, so it cannot resume again within frame 10.
    m_yields.emplace_back(m_clock.frameCount + 1, h);
}

void Scheduler::Post(std::function<void()> fn)
{
    std::lock_guard lock(m_postMutex);
    m_posted.push_back(std::move(fn));
}

void Scheduler::ResumeRoutines()
{
    using Wait = RoutineState::Wait;
    // Routines started while this runs wait for the next frame.
    const size_t n = m_routines.size();
    bool anyFinished = false;
    // By index, because a resumed routine may register another and make the vector reallocate.
    for (size_t i = 0; i < n; ++i)
    {
        // Raw pointer: the list keeps the state alive until the sweep below, and copying the
        // shared_ptr would cost two atomic operations per routine per frame.
        RoutineState* s = m_routines[i].get();
        if (s->done || s->stopped || !s->handle)
        {
            anyFinished = true;
            continue;
        }
        bool ready = false;
        switch (s->wait)
        {
        case Wait::None: ready = true; break;
        case Wait::GameTime: ready = m_clock.time >= s->wakeTime && m_clock.frameCount >= s->wakeFrame; break;
        case Wait::Frame: ready = m_clock.frameCount >= s->wakeFrame; break;
        case Wait::Predicate: ready = s->predicate(); break;
        case Wait::Child:
        {
            auto child = s->child.lock();
            // An expired child counts as finished; otherwise its parent would wait forever.
            ready = !child || child->done || child->stopped;
            break;
        }
        }
        // Checked again because the predicate just called may have stopped this routine.
        if (!ready || s->stopped) continue;
        // The old wait is cleared before resuming, since the coroutine sets its next one while it
        // runs.
        s->wait = Wait::None;
        s->predicate = nullptr;
        s->running = true;
        s->handle.resume();
        s->running = false;
        if (s->done || s->stopped)
        {
            s->handle.destroy();
            s->handle = nullptr;
            anyFinished = true;
        }
    }
    if (anyFinished)
        std::erase_if(m_routines, [](const auto& s) {
            // Frees routines stopped while suspended. One that is still executing is kept, as its
            // frame is in use.
            if ((s->done || s->stopped) && s->handle && !s->running)
            {
                s->handle.destroy();
                s->handle = nullptr;
            }
            return !s->handle;
        });
}

void Scheduler::ResumeTasks()
{
    std::vector<std::function<void()>> posted;
    {
        // Swapped out under the lock and run without it, so a posted function can post again
        // without deadlock; that one runs in the next pass.
        std::lock_guard lock(m_postMutex);
        posted.swap(m_posted);
    }
    for (auto& fn : posted) fn();

    std::vector<std::coroutine_handle<>> ready;
    if (!m_delays.empty())
    {
        std::vector<DelayEntry> due;
        std::erase_if(m_delays, [&](const DelayEntry& d) {
            if (d.due <= m_clock.realtime)
            {
                due.push_back(d);
                return true;
            }
            return false;
        });
        std::sort(due.begin(), due.end(),
                  [](const DelayEntry& a, const DelayEntry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
        for (auto& d : due) ready.push_back(d.handle);
    }
    if (!m_yields.empty())
    {
        // Yields are appended in frame order, so the due ones form a prefix.
        auto end = std::find_if(m_yields.begin(), m_yields.end(),
                                [&](const auto& y) { return y.first > m_clock.frameCount; });
        // With tags 10, 11, 12 in frame 11, the first two are taken and 12 stays.
        for (auto it = m_yields.begin(); it != end; ++it) ready.push_back(it->second);
        m_yields.erase(m_yields.begin(), end);
    }
    // Continuations scheduled by these resumes wait for a later frame.
    for (auto h : ready) h.resume();
}

void Scheduler::Clear()
{
    // Only routine frames are destroyed here. Handles in the delay and yield lists are just
    // dropped.
    for (auto& r : m_routines)
        if (r->handle)
        {
            r->handle.destroy();
            r->handle = nullptr;
        }
    m_routines.clear();
    m_delays.clear();
    m_yields.clear();
}
} // namespace platform::detail
