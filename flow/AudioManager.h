#pragma once
// The audio service every scene reaches: one music source and one effects source.
#include "core/ClipSink.h"
#include "core/Singleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Task.h"

#include <memory>

namespace platform
{
class AudioClip;
}

namespace game
{
class AudioManager : public Singleton<AudioManager>, public ClipSink
{
public:
    using Singleton<AudioManager>::Instance;

    // --- Editor values ---
    /// Background music.
    platform::Ref<platform::AudioSource> BG;
    /// Every one-shot effect.
    platform::Ref<platform::AudioSource> SFX;

    // --- Music ---
    void PlayBG();
    void StopBG();

    // --- Effects ---
    /// Plays `clip` once on SFX at `volume`. The volume is the source's, so one-shots still
    /// sounding on it change loudness too. [Limit: volume 0-1]
    void PlayOnShot(const std::shared_ptr<platform::AudioClip>& clip, float volume) override;

    /// Fades a playing source to silence over `fadeDuration` seconds of game time, stops it and
    /// puts its volume back. Completes at once for a missing or silent source; stalls while the
    /// time scale is 0. [Units: s]
    static platform::Task<void> FadeStopAudio(platform::Ref<platform::AudioSource> audioSource,
                                              float fadeDuration);
};
} // namespace game
