/*
 * Registers for one named message on waking and looks up the plugged-in table per event, so tables
 * can change without registering again.
 */
#include "player/AnimationEventListener.h"

#include "player/AnimationEventTriggers.h"
#include "player/CharacterAnimation.h"

#include <string>

namespace game
{
void AnimationEventListener::Awake()
{
    RegisterMessage(std::string(CharacterAnimation::EventTrigger), [this](std::string_view str) { EventTrigger(str); });
}

void AnimationEventListener::EventTrigger(std::string_view str)
{
    if (AnimationEventTriggers* trigger = m_CurrentTrigger.Get()) trigger->EventTrigger(str);
}
} // namespace game
