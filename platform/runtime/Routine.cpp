/*
 * Records in a routine's shared state what it is waiting for, and logs exceptions that escape it.
 * The await_suspend methods resume nothing: they fill in the wait kind and its wake condition, and
 * control returns to whoever resumed the coroutine.
 */
#include "platform/runtime/Routine.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/detail/Runtime.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"

#include <exception>

namespace platform
{
void Routine::promise_type::unhandled_exception()
{
    // A failing routine ends; the game goes on.
    try
    {
        // Rethrows the exception being handled, only to find its type. Afterwards the coroutine
        // reaches final_suspend, which marks it done.
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("Exception in routine: ") + e.what());
    }
    catch (...)
    {
        Log::Error("Exception in routine");
    }
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const
{
    auto& s = *h.promise().state;
    s.wait = detail::RoutineState::Wait::GameTime;
    const detail::Micros now = detail::Runtime::Current().clock.GameTime();
    s.wakeTime = now + (Engine::Get().Config().skipWaits ? 0 : detail::ToMicros(seconds));
    // Awaited in frame 10, this gives 11, even when the time to wait is zero.
    s.wakeFrame = Time::FrameCount() + 1;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const
{
    auto& s = *h.promise().state;
    s.wait = detail::RoutineState::Wait::Frame;
    s.wakeFrame = Time::FrameCount() + 1;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h)
{
    auto& s = *h.promise().state;
    s.wait = detail::RoutineState::Wait::Predicate;
    // await_ready has already called the predicate once and got false, so it can be moved out.
    s.predicate = std::move(predicate);
}
} // namespace platform
