/*
 * Runs the stored add or remove only when the flag really flips, so repeated calls cannot register
 * twice.
 */
#include "platform/runtime/Subscription.h"

#include <algorithm>

namespace platform
{
Subscription::~Subscription()
{
    Set(false);
    std::erase(m_owner->m_subscriptions, this);
}

void Subscription::Set(bool subscribed)
{
    if (subscribed == m_subscribed) return;
    m_subscribed = subscribed;
    (subscribed ? m_add : m_remove)();
}
} // namespace platform
