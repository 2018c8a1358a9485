/*
 * Answers the animation event by playing a random clip of the first entry that matches its text.
 */
#include "player/HeroSounds.h"

#include "flow/AudioManager.h"

#include "platform/runtime/Random.h"

namespace game
{
void HeroSounds::Awake()
{
    RegisterMessage(std::string(kEvent), [this](std::string_view name) { Play(name); });
}

void HeroSounds::Play(std::string_view name)
{
    for (const Sound& s : sounds)
    {
        // An entry without clips is passed over, so a later one of the same name can still play.
        if (s.name != name || s.clips.empty()) continue;
        AudioManager* audio = AudioManager::Instance();
        if (!audio) return;
        const int pick = platform::Random::Range(0, static_cast<int>(s.clips.size()));
        audio->PlayOnShot(s.clips[static_cast<size_t>(pick)], s.volume);
        return;
    }
}
} // namespace game
