#pragma once
// A component that plays clips: one main voice (Play) plus overlapping one-shots (PlayOneShot).
//
// Settings are read by the mixing step at the end of every frame, so a change (volume, pitch,
// spatial blend, group) also applies to voices already sounding, one-shots included; the mixer
// ramps gains across a frame so such changes do not click.
#include "platform/runtime/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform
{
class AudioClip;
class AudioMixerGroup;
class AudioSystem;

namespace detail
{
/// One sounding clip on a source.
struct AudioVoice
{
    std::shared_ptr<AudioClip> clip;
    /// Read position in the clip's own frames.
    double position = 0;
    float volumeScale = 1;
    /// Gains reached at the end of the last mixed block; negative before the first one.
    float gainLeft = -1, gainRight = -1;
};
} // namespace detail

enum class AudioRolloffMode
{
    /// Gain minDistance / distance, held at its maxDistance value beyond it.
    Logarithmic,
    /// Gain 1 at minDistance down to 0 at maxDistance.
    Linear
};

class AudioSource : public Component
{
public:
    // --- Settings ---
    /// What Play() plays.
    std::shared_ptr<AudioClip> clip;
    /// The main voice wraps around instead of ending (one-shots never loop).
    bool loop = false;
    /// Plays `clip` each time the source becomes active.
    bool playOnAwake = true;
    /// Silences every voice; they keep advancing.
    bool mute = false;
    /// Linear gain of every voice. [Limit: 0 .. 1]
    float volume = 1;
    /// Playback rate; 2 plays an octave higher in half the time. [Limit: 0 .. 3]
    float pitch = 1;
    /// 0 plays unattenuated in both ears; 1 attenuates by distance and pans against the listener.
    /// [Limit: 0 .. 1]
    float spatialBlend = 0;
    /// Within this distance a 3D voice is at full gain. [Units: m] [Limit: > 0]
    float minDistance = 1;
    /// Where attenuation stops (logarithmic) or reaches silence (linear). [Units: m]
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    /// Mixer group the voices feed; null goes straight to the output.
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // --- Playback ---
    /// Starts `clip` from the beginning on the main voice (restarts it when already playing).
    /// Warns and does nothing on a source that is not active and enabled.
    void Play();
    /// Stops the main voice and every one-shot.
    void Stop();
    /// Holds every voice where it is until UnPause() or Play().
    void Pause();
    void UnPause();
    /// Plays `clip` once on a new voice that overlaps the others, at volume × `volumeScale`.
    /// Warns and does nothing without a clip or on a source that is not active and enabled.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    /// Whether the main voice or any one-shot is sounding (a paused source is not).
    bool IsPlaying() const;
    /// Position of the main voice in its clip. [Units: s]
    float Time() const;
    /// Moves the main voice, clamped to its clip; without one playing there is nothing to move. [Units: s]
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    /// Upper bound on overlapping one-shots per source; the oldest gives way.
    static constexpr size_t kMaxOneShots = 32;

private:
    friend class AudioSystem;
    bool CanPlay(const char* what) const;
    /// Tells the mixer there is something to play.
    void Sound();

    std::optional<detail::AudioVoice> m_main;
    std::vector<detail::AudioVoice> m_oneShots;
    bool m_paused = false;
    // Kept by the mixer: set while active, with the order of activation, and whether it is listed
    // as sounding.
    AudioSystem* m_system = nullptr;
    uint64_t m_activation = 0;
    bool m_listed = false;
};
} // namespace platform
