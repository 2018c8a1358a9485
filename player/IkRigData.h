#pragma once
// One procedural IK rig with its target, and a marker of the target's resting place.
#include "platform/runtime/Object.h"

namespace platform
{
class Rig;
class Transform;
} // namespace platform

namespace game
{
struct IkRigData
{
    /// Blended in by its weight.
    platform::Ref<platform::Rig> rig;
    /// The rig's target.
    platform::Ref<platform::Transform> TargetTransform;
    /// The target's resting place, made at run time by CreateDefaultPositionTransform.
    platform::Ref<platform::Transform> defaultPositionTransform;

    /// Makes "<target>Ref" beside the target, where the target is now.
    void CreateDefaultPositionTransform();
};
} // namespace game
