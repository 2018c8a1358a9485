#pragma once
// Marks an object whose volume is drawn as a debug shape; trigger zones check for it.
#include "platform/runtime/Component.h"

namespace game
{
/// No behaviour of its own: its presence is the information.
class GizmoVisualizer final : public platform::Component
{
};
} // namespace game
