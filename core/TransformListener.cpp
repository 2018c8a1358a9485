/*
 * Forwards a shared transform variable's changes to the component's own signals between enable and
 * disable, and can replay the current value at either edge.
 */
#include "core/TransformListener.h"

#include "platform/animation/Animator.h"
#include "platform/camera/StateDrivenCamera.h"
#include "platform/runtime/GameObject.h"

namespace game
{
void TransformListener::OnEnable()
{
    value->OnValueChanged.Add(this, &TransformListener::Invoke);
    if (InvokeOnEnable) Invoke(value->Value());
}

void TransformListener::OnDisable()
{
    // The replay below still reaches the bound targets after this removal because it calls Invoke
    // directly.
    value->OnValueChanged.Remove(this, &TransformListener::Invoke);
    if (onDisableInvoke) Invoke(value->Value());
}

void TransformListener::Invoke(platform::Transform* t)
{
    OnValueChanged.Invoke(t);
    if (InvokeNull && !t) OnValueNull.Invoke();
}

void TransformListener::SetStateDrivenCameraAnimator(platform::Transform* t)
{
    if (!t) return;
    if (auto* camera = GetComponent<platform::StateDrivenCamera>())
        camera->animatedTarget = t->gameObject().GetComponent<platform::Animator>();
}
} // namespace game
