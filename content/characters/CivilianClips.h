#pragma once
// The injured civilian's poses: lying hurt ("Injured", "Fallen"), limp over the hero's shoulder
// ("Carry") and thanking him once set down ("ThankU").
#include <memory>

namespace platform
{
class AnimatorController;
}

namespace content::characters
{
/// The four states above, "Injured" first (the default); no parameters, no transitions: the
/// civilian cross-fades between them itself. The carry clip keeps the pelvis on the root, so the
/// root is where the body rests on the carrier's shoulder.
std::shared_ptr<platform::AnimatorController> CivilianAnimatorController();
} // namespace content::characters
