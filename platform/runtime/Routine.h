#pragma once
// Timed routines: coroutines owned by a component, waiting in game time.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform
{
class Component;

namespace detail
{
struct RoutineState
{
    enum class Wait
    {
        None,
        GameTime,
        Frame,
        Predicate,
        Child
    };
    std::coroutine_handle<> handle;
    Component* owner = nullptr; // cleared when the owner stops it; the owner outlives its routines
    Wait wait = Wait::None;
    int64_t wakeTime = 0; // game time, microseconds
    uint64_t wakeFrame = 0;
    std::function<bool()> predicate;
    std::weak_ptr<RoutineState> child;
    bool running = false;
    bool done = false;
    bool stopped = false;
};
} // namespace detail

/// Coroutine type of a timed routine. Start it with Component::StartCoroutine.
class Routine
{
public:
    struct promise_type
    {
        std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept { h.promise().state->done = true; }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
    Routine& operator=(Routine&&) = delete;
    ~Routine()
    {
        if (m_handle) m_handle.destroy();
    }

    /// Hands the frame to the scheduler (used by StartCoroutine).
    std::coroutine_handle<promise_type> Release()
    {
        auto h = m_handle;
        m_handle = nullptr;
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    std::coroutine_handle<promise_type> m_handle;
};

/// Handle to a started routine, for StopCoroutine and for waiting on it.
class Coroutine
{
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<detail::RoutineState> s) : m_state(std::move(s)) {}
    bool IsRunning() const
    {
        auto s = m_state.lock();
        return s && !s->done && !s->stopped;
    }
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<detail::RoutineState>& State() const { return m_state; }

    // co_await a Coroutine waits until that routine has ended.
    bool await_ready() const { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const
    {
        auto& s = *h.promise().state;
        s.wait = detail::RoutineState::Wait::Child;
        s.child = m_state;
    }
    void await_resume() const {}

private:
    std::weak_ptr<detail::RoutineState> m_state;
};

/// Waits `seconds` of game time (follows the time scale). Zero or less resumes next frame.
struct WaitForSeconds
{
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const {}
};

/// Waits until the next frame (never resumes in the frame it was awaited).
struct NextFrame
{
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const {}
};

/// Waits until `predicate` returns true, checked once per frame at the routine step.
struct WaitUntil
{
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const {}
};
} // namespace platform
