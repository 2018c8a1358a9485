/*
 * Starts the timed move, or does nothing without a snapshot.
 */
#include "flow/SnapshotTransition.h"

namespace game
{
void SnapshotTransition::Change()
{
    if (snapshot) snapshot->TransitionTo(TimeofTransition);
}
} // namespace game
