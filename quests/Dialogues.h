#pragma once
#include "player/FocusCameraSettings.h"
#include "quests/Dialogue.h"

#include "platform/runtime/Event.h"

#include <vector>

namespace game
{
/// One conversation: its lines in order and what happens when it ends.
struct Dialogues
{
    std::vector<Dialogue> dialogue;
    platform::Signal<> dialogueEndEvent;
    /// Camera and blends of the lines without a camera of their own.
    FocusCameraSettings DefaultCameraSettings;
};
} // namespace game
