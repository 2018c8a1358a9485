/*
 * Runs a component's coroutines, its enabled switch and its named messages. The state of a started
 * routine goes both to m_routines and to the scheduler, and its running, stopped and done flags
 * decide when the coroutine frame may be destroyed.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/detail/Runtime.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace platform
{
Component::~Component()
{
    // The shared states can outlive the component, so each is told to stop and loses its pointer
    // back here.
    for (auto& r : m_routines)
    {
        r->stopped = true;
        r->owner = nullptr;
    }
}

const std::string& Component::Name() const { return m_gameObject->Name(); }
const std::string& Component::Tag() const { return m_gameObject->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return m_gameObject->CompareTag(tag); }

std::string Component::ToString() const { return Name() + " (" + Object::ToString() + ")"; }

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_destroying) detail::Runtime::Current().lifecycle.OnComponentEnabledChanged(*this);
}

Coroutine Component::StartCoroutine(Routine routine)
{
    auto handle = routine.Release();
    // m_enabled plays no part here: a disabled component on an active object can still start
    // routines.
    if (!m_gameObject->ActiveInHierarchy() || m_destroying)
    {
        Log::Error("Coroutine couldn't be started because the game object '" + Name() + "' is inactive!");
        handle.destroy();
        return {};
    }
    auto state = handle.promise().state;
    state->handle = handle;
    state->owner = this;
    // Prune routines that have ended so the list stays short.
    std::erase_if(m_routines, [](const auto& r) { return r->done || r->stopped; });
    // Listed before the first resume, so StopAllCoroutines called from the routine's own body
    // reaches it.
    m_routines.push_back(state);
    detail::Runtime::Current().scheduler.RegisterRoutine(state);
    // Runs synchronously up to its first wait.
    state->running = true;
    handle.resume();
    state->running = false;
    if ((state->done || state->stopped) && state->handle)
    {
        state->handle.destroy();
        state->handle = nullptr;
    }
    return Coroutine(state);
}

void Component::StopCoroutine(const Coroutine& routine)
{
    auto s = routine.State().lock();
    if (!s || s->owner != this) return;
    s->stopped = true;
    // A routine that stops itself is still executing in this frame, so it is only marked. During
    // its first run, StartCoroutine frees it once resume returns.
    if (!s->running && s->handle)
    {
        s->handle.destroy();
        s->handle = nullptr;
    }
}

void Component::StopAllCoroutines()
{
    // Destroying a frame runs its locals' destructors, which may call back here, so the loop walks
    // a detached list.
    auto routines = std::move(m_routines);
    m_routines.clear();
    for (auto& s : routines)
    {
        s->stopped = true;
        if (!s->running && s->handle)
        {
            s->handle.destroy();
            s->handle = nullptr;
        }
    }
}

void Component::RegisterMessage(std::string name, MessageHandler handler)
{
    m_messages.emplace_back(std::move(name), std::move(handler));
}

bool Component::ReceiveMessage(std::string_view name, std::string_view arg)
{
    // The first match wins: a second handler under the same name is not reached.
    for (auto& [n, h] : m_messages)
    {
        if (n == name)
        {
            h(arg);
            return true;
        }
    }
    return false;
}
} // namespace platform
