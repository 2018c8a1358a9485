/*
 * Tracks live coroutine frames, reports failures nobody collected and hands waiting coroutines to
 * the scheduler. A frame enters the set when its promise is constructed and leaves when the
 * promise is destroyed. The outcome sits in a separate shared state, so a task handle can still
 * read it after the frame is gone.
 */
#include "platform/runtime/Task.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/detail/Runtime.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"

#include <unordered_set>

namespace platform
{
namespace detail
{
namespace
{
std::unordered_set<void*>& Frames()
{
    static std::unordered_set<void*> frames;
    return frames;
}

std::string Describe(const std::exception_ptr& e)
{
    try
    {
        std::rethrow_exception(e);
    }
    catch (const std::exception& ex)
    {
        return ex.what();
    }
    catch (...)
    {
        return "unknown exception";
    }
}
} // namespace

TaskStateBase::~TaskStateBase()
{
    if (error && !observed) Log::Error("Unobserved task exception: " + Describe(error));
}

void TrackTaskFrame(std::coroutine_handle<> h) { Frames().insert(h.address()); }
void UntrackTaskFrame(std::coroutine_handle<> h) { Frames().erase(h.address()); }

void DestroyAllTaskFrames()
{
    // Frames of tasks still waiting when the engine stops; none of them will resume.
    while (!Frames().empty())
    {
        // Read begin afresh each round: destructors run by destroy may change the set, and the
        // promise's own untracking then finds nothing to erase.
        void* address = *Frames().begin();
        Frames().erase(Frames().begin());
        std::coroutine_handle<>::from_address(address).destroy();
    }
}
} // namespace detail

AggregateException::AggregateException(std::vector<std::exception_ptr> errors)
    : std::runtime_error("One or more tasks failed: " +
                         (errors.empty() ? std::string() : detail::Describe(errors.front()))),
      m_errors(std::move(errors))
{
}

Task<void> Task<void>::Completed()
{
    auto s = std::make_shared<detail::TaskState<void>>();
    s->done = true;
    return Task(s);
}

void Delay::await_suspend(std::coroutine_handle<> h) const
{
    detail::Runtime& r = detail::Runtime::Current();
    // Even with waits skipped the coroutine suspends once, so callers see the same order of
    // control.
    if (Engine::Get().Config().skipWaits)
        r.scheduler.ScheduleYield(h);
    else
        r.scheduler.ScheduleDelay(h, r.clock.realtime + detail::ToMicros(milliseconds / 1000.0));
}

void Yield::await_suspend(std::coroutine_handle<> h) const { detail::Runtime::Current().scheduler.ScheduleYield(h); }

Task<void> WhenAll(std::vector<Task<void>> tasks)
{
    std::vector<std::exception_ptr> errors;
    // Members are already running, so awaiting them in turn takes as long as the slowest. Each
    // await marks its member observed, which keeps its failure out of the log.
    for (auto& t : tasks)
    {
        try
        {
            co_await t;
        }
        catch (...)
        {
            errors.push_back(std::current_exception());
        }
    }
    if (!errors.empty()) throw AggregateException(std::move(errors));
}
} // namespace platform
