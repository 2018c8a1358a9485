#pragma once
// One hit window of a multi-hit attack state, with its record and its push.
#include "combat/HitData.h"
#include "core/MinMax.h"

#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Math.h"

namespace game
{
struct AttackData
{
    /// The hit window on normalised time.
    MinMax AttackRange{0, 1};
    /// This hit's record.
    HitData hitData;
    /// This window's record has been handed to the hit box (not an editor value).
    bool Init = false;
    /// This window pushes the body.
    bool AttackForce = true;
    MinMax Range{0, 1};
    platform::ForceMode m_ForceMode = platform::ForceMode::Force;
    platform::Vector3 Direction{0};
};
} // namespace game
