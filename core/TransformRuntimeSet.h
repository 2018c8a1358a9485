#pragma once
#include "core/RuntimeSet.h"
#include "platform/runtime/Transform.h"

namespace game
{
/// Shared set of transforms (waypoints, spawn points). Destroyed members read as empty.
class TransformRuntimeSet : public RuntimeSet<platform::Ref<platform::Transform>>
{
};
} // namespace game
