#pragma once
// Single-instance services: the Singleton base, interfaces a service implements for the folders
// below it, and the one policy for a service that is missing.
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"

#include <string>
#include <string_view>

namespace game
{
/// Base of the game's single-instance services. The first component of T to wake claims the slot;
/// later duplicates keep working but are never returned while the first is alive.
template <class T>
class Singleton : public platform::Component
{
public:
    /// The registered service; when none is alive, the first active T in the loaded scenes
    /// (registered from then on), or nullptr.
    static T* Instance()
    {
        if (T* registered = _Instance.Get()) return registered;
        _Instance = platform::FindObjectOfType<T>();
        return _Instance.Get();
    }

protected:
    /// Claims the slot when it is empty. A subclass with its own Awake calls this first.
    void Awake() override
    {
        if (_Instance) return;
        _Instance = static_cast<T*>(this);
    }

    /// A destroyed holder reads as empty, so no clearing step is needed.
    static inline platform::Ref<T> _Instance;
};

/// An interface a service of a higher folder implements, found the way Singleton finds its type:
/// the first active component implementing I in the loaded scenes, kept until it is destroyed.
template <class I>
class ServiceInterface
{
public:
    static I* Instance()
    {
        if (I* found = s_found.Get()) return found;
        s_found = platform::FindObjectOfType<I>();
        return s_found.Get();
    }

protected:
    ~ServiceInterface() = default;

private:
    static inline platform::Ref<I> s_found;
};

/// The service T for a step that cannot do without it. When none exists, one error line names it
/// and the caller skips the step (nullptr); nothing throws through an engine callback.
template <class T>
T* RequireService(std::string_view name)
{
    T* service = T::Instance();
    if (!service) platform::Log::Error(std::string(name) + " is missing from the loaded scenes; skipping");
    return service;
}
} // namespace game
