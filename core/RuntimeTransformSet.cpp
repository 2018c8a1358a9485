/*
 * Joins the set on enabling and leaves it on disabling or destruction; a repeated removal changes
 * nothing.
 */
#include "core/RuntimeTransformSet.h"

namespace game
{
void RuntimeTransformSet::OnEnable() { transforms->Add(&transform()); }
void RuntimeTransformSet::OnDisable() { transforms->Remove(&transform()); }
void RuntimeTransformSet::OnDestroy() { transforms->Remove(&transform()); }
} // namespace game
