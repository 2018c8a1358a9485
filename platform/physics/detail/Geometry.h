#pragma once
// Shape helpers shared by the collider types (private to platform/physics).
#include "platform/runtime/Math.h"

#include <btBulletCollisionCommon.h>

#include <vector>

namespace platform::detail
{
/// Appends a capsule along local `axis` (a sphere when `halfSegment` is 0), placed by `frame`, with
/// outer faces wound so that cross(b - a, c - a) points outwards.
void AppendCapsule(const Matrix4& frame, const Vector3& center, float radius, float halfSegment, int axis,
                   std::vector<Vector3>& vertices, std::vector<int>& indices);
/// Point of `shape` at `pose` nearest to `p`. False when `p` is inside (or on) the shape.
bool ClosestOnConvex(const btConvexShape& shape, const btTransform& pose, const btVector3& p,
                     btVector3& nearest);
} // namespace platform::detail
