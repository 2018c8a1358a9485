/*
 * Fronts the audio system with free functions and passes each rendered block to the live
 * AudioCapture objects, which register themselves in a shared list for as long as they exist.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioSystem.h"

#include <algorithm>

namespace platform
{
namespace
{
std::vector<AudioCapture*>& Captures()
{
    static std::vector<AudioCapture*> captures;
    return captures;
}
} // namespace

namespace detail
{
void DeliverToCaptures(const float* interleaved, size_t frames)
{
    for (AudioCapture* c : Captures()) c->Append(interleaved, frames);
}
} // namespace detail

int AudioSettings::OutputSampleRate() { return 48000; }

bool Audio::StartDump(const std::string& path) { return Engine::Get().System<AudioSystem>().StartDump(path); }

// Looks the system up rather than starting it: with no engine or no audio system there is nothing
// to stop, which counts as success.
bool Audio::StopDump()
{
    if (!Engine::Exists()) return true;
    auto* system = Engine::Get().FindSystem<AudioSystem>();
    return !system || system->StopDump();
}

void Audio::SetDefaultGroup(std::shared_ptr<AudioMixerGroup> group)
{
    Engine::Get().System<AudioSystem>().defaultGroup = std::move(group);
}

AudioCapture::AudioCapture()
{
    Captures().push_back(this);
    // Silence counts as output: make sure the mixer runs even before anything plays.
    if (Engine::Exists()) Engine::Get().System<AudioSystem>();
}
AudioCapture::~AudioCapture() { std::erase(Captures(), this); }

void AudioCapture::Append(const float* interleaved, size_t frames)
{
    // Two floats per frame: 480 frames add 960 samples.
    m_samples.insert(m_samples.end(), interleaved, interleaved + frames * 2);
}
} // namespace platform
