#pragma once
#include "core/ScriptableVar.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Transform.h"

namespace platform
{
class GameObject;
}

namespace game
{
/// A shared variable holding one transform. Observers hear every real change.
class TransformVar : public ScriptableVar
{
public:
    // --- Data ---
    /// The held transform; reads as empty once its object is destroyed.
    platform::Ref<platform::Transform> value;
    /// Called with the new value whenever it changes.
    platform::Event<platform::Transform*> OnValueChanged;

    // --- Value ---
    platform::Transform* Value() const { return value.Get(); }
    /// Stores `v` and notifies the observers, unless it equals the current value (a destroyed
    /// value counts as empty).
    virtual void SetValue(platform::Transform* v);
    virtual void SetValue(const TransformVar& var);
    virtual void SetNull();
    virtual void SetValue(platform::GameObject& gameObject);
    virtual void SetValue(platform::Component& component);
    virtual bool IsNull() const;

    // --- Acting on the held transform (precondition: !IsNull()) ---
    /// Snaps the held transform onto `target`'s pose without waiting.
    void Align(platform::Transform& target);
    /// Switches the held transform's object on or off.
    void Active(bool state);
};
} // namespace game
