#pragma once
#include "platform/runtime/Component.h"
#include "platform/ui/Button.h"

#include <memory>

namespace platform
{
class AudioClip;
}

namespace game
{
/// Plays a sound through the audio service when the button on its object is pressed.
class PlaySfx : public platform::Component
{
public:
    // --- Editor values ---
    std::shared_ptr<platform::AudioClip> audioClip;
    /// [Limit: 0-1]
    float volume = 1;

    /// Wires Play to the button on this object, when there is one.
    void Start() override;
    void Play();

private:
    platform::Ref<platform::Button> _button;
};
} // namespace game
