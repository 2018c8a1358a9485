#pragma once
#include "core/TransformVar.h"
#include "player/FocusCameraSettings.h"

#include "platform/runtime/Event.h"

#include <memory>
#include <string>

namespace game
{
/// One line of a conversation.
struct Dialogue
{
    /// Shown in the box.
    std::string characterName;
    /// The speaker, whose CharacterAction plays the line's cues; empty keeps the last speaker.
    std::shared_ptr<TransformVar> character;
    /// The text, with the typewriter's markers `<?name>` as cues.
    std::string sentences;
    /// The line's own camera; without one the conversation's default camera is used.
    FocusCameraSettings focusCameraSettings;
    /// Raised when the line starts.
    platform::Signal<> triggerEvents;
};
} // namespace game
