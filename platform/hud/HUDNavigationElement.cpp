/*
 * Keeps a marker registered with the HUD system while its component is enabled.
 */
#include "platform/hud/HUDNavigationElement.h"

#include "platform/hud/HUDNavigationSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace platform
{
Vector3 HUDNavigationElement::TargetPosition() const
{
    // The offset is added in world axes, so it does not turn with the object.
    return transform().Position() + worldOffset;
}

void HUDNavigationElement::OnEnable()
{
    HUDNavigationSystem::Get().Register(*this);
}

void HUDNavigationElement::OnDisable()
{
    if (auto* s = Engine::Get().FindSystem<HUDNavigationSystem>()) s->Unregister(*this);
}
} // namespace platform
