#pragma once
// Builds procedural characters: skeleton, segmented low-poly body parts and an animator.
#include "content/characters/CharacterLook.h"

#include <memory>

namespace platform
{
class Animator;
class AnimatorController;
class Transform;
} // namespace platform

namespace content::characters
{
/// A character object named `look.name` (under `parent`, or a new root), standing on its origin
/// and facing +Z. It carries an animator on the standard humanoid avatar running `controller`
/// (none: set it later); the hero's cape swings by itself.
platform::Animator& BuildCharacter(const CharacterLook& look,
                                   std::shared_ptr<platform::AnimatorController> controller = nullptr,
                                   platform::Transform* parent = nullptr);
} // namespace content::characters
