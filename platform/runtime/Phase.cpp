/*
 * Turns a phase into readable text by using its enum value as an index into a fixed table.
 */
#include "platform/runtime/Phase.h"

#include <iterator>

namespace platform
{
namespace
{
constexpr const char* kPhaseNames[] = {
    "WindowEvents", "Input",       "FixedUpdate", "PhysicsAnimation", "Simulation",       "Triggers",
    "CameraRig",    "UIEvents",    "Update",      "Routines",         "Navigation",       "Animation",
    "LateUpdate",   "Tasks",       "Cursor",      "PhysicsPoses",     "Rigs",             "Tweens",
    "Camera",       "Audio",       "Hud",         "Ads",              "Consent",          "Particles",
    "UILayout",     "Render",      "Destruction", "SceneLoads",       "Persistence",      "NavigationUpkeep",
    "RenderUpkeep"};
// A missing or extra name fails the build, but two swapped names do not.
static_assert(std::size(kPhaseNames) == kPhaseCount);
} // namespace

const char* PhaseName(Phase phase)
{
    // Phase::Count is 31, one past the last name, so it gives "?" as does a larger cast value.
    return static_cast<size_t>(phase) < kPhaseCount ? kPhaseNames[static_cast<size_t>(phase)] : "?";
}
} // namespace platform
