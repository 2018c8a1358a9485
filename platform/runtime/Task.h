#pragma once
// Asynchronous tasks: eager coroutines that wait in real time and resume on the main thread.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform
{
namespace detail
{
struct TaskStateBase
{
    bool done = false;
    bool observed = false;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;
    ~TaskStateBase();
};

template <class T>
struct TaskState : TaskStateBase
{
    std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase
{
};

// Every suspended task frame is tracked so the engine can free them at shutdown.
void TrackTaskFrame(std::coroutine_handle<> h);
void UntrackTaskFrame(std::coroutine_handle<> h);

template <class T>
struct TaskPromiseBase
{
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept
        {
            auto state = h.promise().state;
            state->done = true;
            auto next = state->continuation;
            state->continuation = nullptr;
            h.destroy();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
};
} // namespace detail

/// Raised by WhenAll when members failed; holds every failure in member order.
class AggregateException : public std::runtime_error
{
public:
    explicit AggregateException(std::vector<std::exception_ptr> errors);
    const std::vector<std::exception_ptr>& Errors() const { return m_errors; }

private:
    std::vector<std::exception_ptr> m_errors;
};

/// Asynchronous task. Runs synchronously up to its first wait; dropping the handle keeps it running.
template <class T = void>
class Task
{
public:
    struct promise_type : detail::TaskPromiseBase<T>
    {
        promise_type() { detail::TrackTaskFrame(std::coroutine_handle<promise_type>::from_promise(*this)); }
        ~promise_type() { detail::UntrackTaskFrame(std::coroutine_handle<promise_type>::from_promise(*this)); }
        Task get_return_object() { return Task(this->state); }
        template <class U>
        void return_value(U&& v)
        {
            this->state->value.emplace(std::forward<U>(v));
        }
    };

    Task() = default;
    bool Valid() const { return m_state != nullptr; }
    bool IsCompleted() const { return m_state && m_state->done; }
    bool IsFaulted() const { return m_state && m_state->done && m_state->error; }
    /// The value of a completed task; rethrows its failure.
    T Result() const
    {
        m_state->observed = true;
        if (m_state->error) std::rethrow_exception(m_state->error);
        return *m_state->value;
    }

    bool await_ready() const { return !m_state || m_state->done; }
    void await_suspend(std::coroutine_handle<> h) const { m_state->continuation = h; }
    T await_resume() const { return Result(); }

private:
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : m_state(std::move(s)) {}
    std::shared_ptr<detail::TaskState<T>> m_state;
};

template <>
class Task<void>
{
public:
    struct promise_type : detail::TaskPromiseBase<void>
    {
        promise_type() { detail::TrackTaskFrame(std::coroutine_handle<promise_type>::from_promise(*this)); }
        ~promise_type() { detail::UntrackTaskFrame(std::coroutine_handle<promise_type>::from_promise(*this)); }
        Task get_return_object() { return Task(this->state); }
        void return_void() {}
    };

    Task() = default;
    /// A task that is already complete.
    static Task Completed();
    bool Valid() const { return m_state != nullptr; }
    bool IsCompleted() const { return !m_state || m_state->done; }
    bool IsFaulted() const { return m_state && m_state->done && m_state->error; }
    void Result() const
    {
        if (!m_state) return;
        m_state->observed = true;
        if (m_state->error) std::rethrow_exception(m_state->error);
    }

    bool await_ready() const { return !m_state || m_state->done; }
    void await_suspend(std::coroutine_handle<> h) const { m_state->continuation = h; }
    void await_resume() const { Result(); }

private:
    explicit Task(std::shared_ptr<detail::TaskState<void>> s) : m_state(std::move(s)) {}
    std::shared_ptr<detail::TaskState<void>> m_state;
};

/// Waits `milliseconds` of real time (ignores the time scale). Zero or less completes at once.
struct Delay
{
    double milliseconds;
    explicit Delay(double ms) : milliseconds(ms) {}
    bool await_ready() const { return milliseconds <= 0; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const {}
};

/// Waits one frame; resumes at the task step of the next frame.
struct Yield
{
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const {}
};

/// Completes when every member has completed; fails afterwards with all failures if any failed.
Task<void> WhenAll(std::vector<Task<void>> tasks);
} // namespace platform
