/*
 * Writes a component's transform into a shared variable on enable and can clear it on disable.
 */
#include "core/TransformVarSet.h"

namespace game
{
void TransformVarSet::OnEnable() { UpdateHook(); }

void TransformVarSet::OnDisable()
{
    // Two empty references also compare equal; DisableHook then finds nothing to clear.
    if (AutoRemoveOnDisable && Hook->Value() == Reference.Get()) DisableHook();
}

void TransformVarSet::UpdateHook() { Hook->SetValue(Reference.Get()); }

void TransformVarSet::DisableHook()
{
    if (!Hook->IsNull()) Hook->SetNull();
}

void TransformVarSet::RemoveHook() { Hook->SetNull(); }

void TransformVarSet::RemoveHook(platform::Transform* val)
{
    if (Hook->Value() == val) Hook->SetNull();
}
} // namespace game
