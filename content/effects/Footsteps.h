#pragma once
// The footstep set-up every character template gives its feet: a StepsManager on the root with the
// dust and track effects and the step sounds, and a trigger sphere with a sound source under each
// sole.
#include "content/characters/Skeleton.h"

namespace platform
{
class Animator;
}

namespace content
{
/// `character` is a character built on the standard skeleton with proportions `body`; call it while
/// its template is being built (before it wakes).
void AddFootsteps(platform::Animator& character, const characters::BodyProportions& body);
} // namespace content
