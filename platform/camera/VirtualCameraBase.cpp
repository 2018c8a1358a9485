/*
 * Enrols an enabled camera with the camera system and turns each update into a finished state: the
 * derived class computes the pose, then the listener's displacement is added.
 */
#include "platform/camera/VirtualCameraBase.h"

#include "platform/camera/CameraSystem.h"
#include "platform/camera/ImpulseListener.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace platform
{
void VirtualCameraBase::OnEnable()
{
    m_activation = CameraSystem::Get().NextActivation();
    CameraSystem::Get().Add(*this);
}

void VirtualCameraBase::OnDisable()
{
    // At shutdown the engine may already be gone, and with it the list to leave.
    if (Engine::Exists()) CameraSystem::Get().Remove(*this);
}

bool VirtualCameraBase::HasParentCamera() const
{
    const Transform* parent = transform().Parent();
    return parent && parent->GetComponentInParent<VirtualCameraBase>() != nullptr;
}

void VirtualCameraBase::InternalUpdate(float dt)
{
    UpdateCameraState(m_previousValid ? dt : -1.0f);
    m_previousValid = true;
    ApplyListener();
}

void VirtualCameraBase::ApplyListener()
{
    const auto* listener = GetComponent<ImpulseListener>();
    // Relies on UpdateCameraState writing the position afresh; otherwise displacements would pile
    // up from update to update.
    if (listener && listener->IsActiveAndEnabled()) m_state.position += listener->Displacement(m_state.position);
}
} // namespace platform
