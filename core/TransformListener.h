#pragma once
#include "core/TransformVar.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <memory>

namespace game
{
/// Relays a TransformVar's changes to editor-bound events while enabled.
class TransformListener : public platform::Component
{
public:
    // --- Editor values ---
    /// The variable to observe.
    std::shared_ptr<TransformVar> value;
    /// Relay the current value when enabled.
    bool InvokeOnEnable = true;
    /// Also raise OnValueNull whenever the relayed value is empty.
    bool InvokeNull = true;
    /// Relay the current value when disabled.
    bool onDisableInvoke = true;
    platform::Signal<platform::Transform*> OnValueChanged;
    platform::Signal<> OnValueNull;

    /// Raises OnValueChanged with `t`, then OnValueNull when `t` is empty and InvokeNull is set.
    virtual void Invoke(platform::Transform* t);
    /// Points the state-driven camera on this object at `t`'s animator (none when `t` has none);
    /// an empty `t` changes nothing. Meant as a target of OnValueChanged.
    void SetStateDrivenCameraAnimator(platform::Transform* t);

    void OnEnable() override;
    void OnDisable() override;
};
} // namespace game
