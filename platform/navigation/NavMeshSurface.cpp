/*
 * Requests the NavigationSystem from the engine whenever a surface is constructed.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/navigation/NavigationSystem.h"

namespace platform
{
NavMeshSurface::NavMeshSurface() { Engine::Get().System<NavigationSystem>(); }
} // namespace platform
