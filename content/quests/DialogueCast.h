#pragma once
// The people the hero talks to: characters with faces (mouth and brows), gestures and
// expressions their lines cue, and a look-at rig that turns their head to the hero nearby.
#include "content/characters/CharacterLook.h"

#include "platform/runtime/Math.h"

#include <memory>

namespace platform
{
class Transform;
}

namespace game
{
class TransformVar;
}

namespace content
{
/// A speaker standing at `position` facing `facing`, under `parent`, published into `speaker`
/// (a Dialogue's character) while it is active. Its actions are the gesture and face names of
/// content::characters::DialogueGestures and DialogueFaces.
platform::Transform& BuildDialogueCharacter(const characters::CharacterLook& look, platform::Transform& parent,
                                            platform::Vector3 position, platform::Vector3 facing,
                                            std::shared_ptr<game::TransformVar> speaker);
} // namespace content
