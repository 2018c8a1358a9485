#include "core/TransformVar.h"

#include "core/MevMethods.h"
#include "platform/runtime/GameObject.h"

namespace game
{
void TransformVar::SetValue(platform::Transform* v)
{
    if (value.Get() == v) return;
    value = v;
    OnValueChanged.Invoke(v);
}

void TransformVar::SetValue(const TransformVar& var) { SetValue(var.Value()); }
void TransformVar::SetNull() { SetValue(static_cast<platform::Transform*>(nullptr)); }
void TransformVar::SetValue(platform::GameObject& gameObject) { SetValue(&gameObject.transform()); }
void TransformVar::SetValue(platform::Component& component) { SetValue(&component.transform()); }
bool TransformVar::IsNull() const { return !value; }

void TransformVar::Align(platform::Transform& target)
{
    // Fire and forget: at any frame time of 2 ms or more the move snaps within the call.
    MevMethods::MoveToTarget(value, target, 0.1f, 500.0f);
}

void TransformVar::Active(bool state) { value->gameObject().SetActive(state); }
} // namespace game
