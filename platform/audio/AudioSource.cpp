/*
 * Holds the playback state of one source, a main voice and a list of one-shots, and leaves
 * rendering to AudioSystem. Starting or resuming ends in Sound(), which lists the source with the
 * mixer; the mixer then advances positions, erases finished voices and delists a source that is
 * paused or empty.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

#include <algorithm>

namespace platform
{
bool AudioSource::CanPlay(const char* what) const
{
    if (IsActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource.") + what + " on '" + gameObject().Name() +
                 "': can not play a disabled audio source");
    return false;
}

void AudioSource::Sound()
{
    if (m_system && IsPlaying()) m_system->Sound(*this);
}

void AudioSource::Play()
{
    if (!CanPlay("Play") || !clip) return;
    m_main = detail::AudioVoice{clip};
    m_paused = false;
    Sound();
}

void AudioSource::Stop()
{
    m_main.reset();
    m_oneShots.clear();
    m_paused = false;
}

void AudioSource::Pause() { m_paused = true; }
void AudioSource::UnPause()
{
    m_paused = false;
    // A block mixed during the pause took this source off the mixer's list, so it must be listed
    // again.
    Sound();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale)
{
    if (!oneShot)
    {
        Log::Warning("AudioSource.PlayOneShot on '" + gameObject().Name() + "' was called without a clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // Voices are appended and the mixer erases in order, so the front one is the oldest.
    if (m_oneShots.size() >= kMaxOneShots) m_oneShots.erase(m_oneShots.begin());
    m_oneShots.push_back(detail::AudioVoice{oneShot, 0, std::max(0.0f, volumeScale)});
    Sound();
}

bool AudioSource::IsPlaying() const { return !m_paused && (m_main || !m_oneShots.empty()); }

float AudioSource::Time() const
{
    if (!m_main) return 0;
    return static_cast<float>(m_main->position / m_main->clip->Frequency());
}

void AudioSource::SetTime(float seconds)
{
    if (!m_main) return;
    const double frames = static_cast<double>(m_main->clip->Frames());
    // Positions count clip frames: 1.5 s at 44100 Hz is 66150. At the clip's end, the next block
    // wraps or ends the voice.
    m_main->position = std::clamp(static_cast<double>(seconds) * m_main->clip->Frequency(), 0.0, frames);
}

void AudioSource::OnEnable()
{
    // Registering sets m_system, without which Sound() does nothing.
    Engine::Get().System<AudioSystem>().Register(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable()
{
    Stop();
    if (auto* system = Engine::Get().FindSystem<AudioSystem>()) system->Unregister(*this);
}
} // namespace platform
