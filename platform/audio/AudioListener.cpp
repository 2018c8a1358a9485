/*
 * Enlists each enabled listener with the audio system and answers which one is active.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace platform
{
AudioListener* AudioListener::Active()
{
    if (!Engine::Exists()) return nullptr;
    const auto* system = Engine::Get().FindSystem<AudioSystem>();
    return system ? system->ActiveListener() : nullptr;
}

void AudioListener::OnEnable() { Engine::Get().System<AudioSystem>().Register(*this); }

void AudioListener::OnDisable()
{
    // Looks the system up without starting one just to leave it.
    if (auto* system = Engine::Get().FindSystem<AudioSystem>()) system->Unregister(*this);
}
} // namespace platform
