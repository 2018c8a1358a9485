#include "core/TransformListener.h"

namespace game
{
void TransformListener::OnEnable()
{
    value->OnValueChanged.Add(this, &TransformListener::Invoke);
    if (InvokeOnEnable) Invoke(value->Value());
}

void TransformListener::OnDisable()
{
    value->OnValueChanged.Remove(this, &TransformListener::Invoke);
    if (onDisableInvoke) Invoke(value->Value());
}

void TransformListener::Invoke(platform::Transform* t)
{
    OnValueChanged.Invoke(t);
    if (InvokeNull && !t) OnValueNull.Invoke();
}
} // namespace game
