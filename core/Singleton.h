#pragma once
// Base of the game's single-instance services. The first component of T to wake claims the slot;
// later duplicates keep working but are never returned while the first is alive.
#include "platform/runtime/Engine.h"
#include "platform/runtime/Object.h"

namespace game
{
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
} // namespace game
