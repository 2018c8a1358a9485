#pragma once
#include "core/TransformVar.h"
#include "platform/runtime/Component.h"

#include <memory>

namespace game
{
/// Publishes `Reference` into `Hook` while enabled.
class TransformVarSet : public platform::Component
{
public:
    // --- Editor values ---
    /// Empty the hook on disable, unless another publisher has taken it over meanwhile.
    bool AutoRemoveOnDisable = true;
    /// The transform to publish; normally this object's own.
    platform::Ref<platform::Transform> Reference;
    /// The variable to publish into.
    std::shared_ptr<TransformVar> Hook;

    // --- Operations ---
    /// Sets the hook to `Reference`.
    virtual void UpdateHook();
    /// Empties the hook unless it is empty already.
    virtual void DisableHook();
    virtual void RemoveHook();
    /// Empties the hook only while it holds `val`.
    virtual void RemoveHook(platform::Transform* val);

    void OnEnable() override;
    void OnDisable() override;
};
} // namespace game
