#pragma once
// The hero's own sounds (take-off, the rush of air, landing), played from his animation events:
// a clip event "HeroSound" whose text names the sound.
#include "platform/runtime/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class AudioClip;
}

namespace game
{
class HeroSounds : public platform::Component
{
public:
    /// The animation event's function name.
    static constexpr std::string_view kEvent = "HeroSound";

    struct Sound
    {
        /// The event's text, e.g. "jump".
        std::string name;
        /// Variations; one is picked at random each time.
        std::vector<std::shared_ptr<platform::AudioClip>> clips;
        /// [Limit: 0-1]
        float volume = 1;
    };

    // --- Editor values ---
    std::vector<Sound> sounds;

    // --- Operations ---
    /// Plays a variation of the sound called `name` through the audio service; unknown names and
    /// a missing service are ignored.
    void Play(std::string_view name);

    void Awake() override;
};
} // namespace game
