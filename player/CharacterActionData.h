#pragma once
// One named gesture or expression a character can act out in a dialogue.
#include "platform/runtime/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class AudioClip;
}

namespace game
{
struct CharacterActionData
{
    /// The action's name, which is also the animation state it plays.
    std::string action;
    /// One of these is played at random with the action; empty plays none.
    std::vector<std::shared_ptr<platform::AudioClip>> audioClips;
    platform::Signal<> onAction;
};
} // namespace game
