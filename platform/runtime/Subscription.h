#pragma once
// A handler kept on an event while its owner component is active, so enable/disable pairs need no
// hand-paired Add and Remove.
#include "platform/runtime/Component.h"

#include <functional>

namespace platform
{
/// Declare it as a member of the owning component:
///   Subscription m_onLanding{this, EventManager::OnSuperHeroLanding, &FlyAbility::Deactivate};
/// The handler is added each time the owner becomes active (right after its OnEnable) and removed
/// each time it stops (right before its OnDisable), and when the subscription goes.
class Subscription
{
public:
    template <class C, class E, class F>
    Subscription(C* owner, E& event, F handler)
        : m_owner(owner), m_add([owner, &event, handler] { event.Add(owner, handler); }),
          m_remove([owner, &event, handler] { event.Remove(owner, handler); })
    {
        m_owner->m_subscriptions.push_back(this);
    }
    ~Subscription();
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    bool Subscribed() const { return m_subscribed; }

private:
    friend class detail::Lifecycle;
    void Set(bool subscribed);

    Component* m_owner;
    std::function<void()> m_add, m_remove;
    bool m_subscribed = false;
};
} // namespace platform
