/*
 * Plays music and one-shot effects through two optional sources; a call for an unassigned source
 * does nothing. The fade is a static coroutine that works on whatever source it is given.
 */
#include "flow/AudioManager.h"

#include "platform/runtime/Time.h"

#include <algorithm>

namespace game
{
void AudioManager::PlayBG()
{
    if (BG) BG->Play();
}

void AudioManager::StopBG()
{
    if (BG) BG->Stop();
}

void AudioManager::PlayOnShot(const std::shared_ptr<platform::AudioClip>& clip, float volume)
{
    if (!SFX) return;
    SFX->volume = volume;
    SFX->PlayOneShot(clip);
}

platform::Task<void> AudioManager::FadeStopAudio(platform::Ref<platform::AudioSource> audioSource,
                                                 float fadeDuration)
{
    if (!audioSource || !audioSource->IsPlaying()) co_return;
    const float startVolume = audioSource->volume;
    float t = 0;
    while (t < fadeDuration)
    {
        t += platform::Time::DeltaTime();
        // Scales from the starting volume: 0.5 s into a 2 s fade leaves 75% of it.
        audioSource->volume = startVolume * (1 - std::clamp(t / fadeDuration, 0.0f, 1.0f));
        co_await platform::Yield();
        // The source may have been destroyed while the coroutine was suspended.
        if (!audioSource) co_return;
    }
    audioSource->Stop();
    // The next Play starts at the old loudness.
    audioSource->volume = startVolume;
}
} // namespace game
