#pragma once
// Delegate-style events (owner + member function handlers) and editor-bound signals.
#include "platform/runtime/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform
{
namespace detail
{
/// Identity of a handler: its owner and the bytes of its member-function pointer.
struct HandlerKey
{
    const void* owner = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, 16> fn{};
    bool operator==(const HandlerKey& o) const { return owner == o.owner && type == o.type && fn == o.fn; }

    template <class F>
    static HandlerKey Make(const void* owner, F f)
    {
        static_assert(sizeof(F) <= 16, "handler pointer too large");
        HandlerKey k;
        k.owner = owner;
        k.type = typeid(F);
        std::memcpy(k.fn.data(), &f, sizeof(F));
        return k;
    }
};
} // namespace detail

template <class Sig>
class Delegate;

/// Invocation list of (owner, function) handlers. Adding twice runs twice; Remove drops the most
/// recent equal pair; Invoke calls a snapshot in order; handlers of destroyed owners never run.
template <class R, class... Args>
class Delegate<R(Args...)>
{
public:
    using Function = std::function<R(Args...)>;

    template <class C>
    void Add(C* owner, R (C::*fn)(Args...))
    {
        static_assert(std::is_base_of_v<Object, C>,
                      "a handler's owner must be an engine object: its liveness decides whether the handler runs");
        Push(owner, detail::HandlerKey::Make(owner, fn), [owner, fn](Args... a) -> R {
            return (owner->*fn)(std::forward<Args>(a)...);
        });
    }
    template <class C>
    void Remove(C* owner, R (C::*fn)(Args...))
    {
        Erase(detail::HandlerKey::Make(owner, fn));
    }
    /// A free or static function.
    void Add(R (*fn)(Args...)) { Push<Object>(nullptr, detail::HandlerKey::Make(nullptr, fn), fn); }
    void Remove(R (*fn)(Args...)) { Erase(detail::HandlerKey::Make(nullptr, fn)); }
    /// A callable bound to `owner` for liveness, removable with `key`.
    template <class C>
    void Add(C* owner, Function fn, const void* key)
    {
        static_assert(std::is_base_of_v<Object, C>,
                      "a handler's owner must be an engine object: its liveness decides whether the handler runs");
        Push(owner, detail::HandlerKey::Make(owner, key), std::move(fn));
    }
    template <class C>
    void Remove(C* owner, const void* key)
    {
        Erase(detail::HandlerKey::Make(owner, key));
    }

    void Clear() { m_handlers.clear(); }
    /// Handlers whose owner is still alive.
    size_t Count() const
    {
        size_t n = 0;
        for (const auto& h : m_handlers) n += h.Alive() ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    /// Snapshot of the live handlers, in subscription order.
    std::vector<Function> GetInvocationList() const
    {
        std::vector<Function> list;
        list.reserve(m_handlers.size());
        for (const auto& h : m_handlers)
            if (h.Alive()) list.push_back(*h.fn);
        return list;
    }

    /// Calls a snapshot of the handlers in order; a handler that throws stops the raise.
    void Invoke(Args... args) const
    {
        if (m_handlers.empty()) return;
        const std::vector<Handler> snapshot = m_handlers;
        for (const auto& h : snapshot)
            if (h.Alive()) (*h.fn)(args...);
    }

private:
    struct Handler
    {
        detail::HandlerKey key;
        Ref<Object> owner;
        bool owned = false;
        // Shared, so the raise's snapshot calls the very callable that was added (a stateful
        // lambda keeps its state across raises).
        std::shared_ptr<Function> fn;
        bool Alive() const { return !owned || static_cast<bool>(owner); }
    };

    template <class C>
    void Push(C* owner, detail::HandlerKey key, Function fn)
    {
        Handler h{key, {}, false, std::make_shared<Function>(std::move(fn))};
        if (owner)
        {
            h.owner = Ref<Object>(static_cast<Object*>(owner));
            h.owned = true;
        }
        m_handlers.push_back(std::move(h));
    }
    void Erase(const detail::HandlerKey& key)
    {
        for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it)
        {
            if (it->key == key)
            {
                m_handlers.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Handler> m_handlers;
};

/// The plain notification event of the game's event bus.
template <class... Args>
using Event = Delegate<void(Args...)>;

/// Editor-bound event: listeners wired by content plus AddListener/RemoveListener at run time.
template <class... Args>
class Signal
{
public:
    using Function = std::function<void(Args...)>;

    /// Content wiring: a callable kept alive only as long as `owner` (nullptr: always).
    void AddListener(Object* owner, Function fn) { m_delegate.Add(owner, std::move(fn), nullptr); }
    /// Content wiring without an owner (shared assets live for the whole run).
    void AddListener(Function fn) { m_delegate.template Add<Object>(nullptr, std::move(fn), nullptr); }
    template <class C>
    void AddListener(C* owner, void (C::*fn)(Args...))
    {
        m_delegate.Add(owner, fn);
    }
    template <class C>
    void RemoveListener(C* owner, void (C::*fn)(Args...))
    {
        m_delegate.Remove(owner, fn);
    }
    void RemoveAllListeners() { m_delegate.Clear(); }
    size_t ListenerCount() const { return m_delegate.Count(); }
    void Invoke(Args... args) const { m_delegate.Invoke(args...); }

private:
    Delegate<void(Args...)> m_delegate;
};
} // namespace platform
