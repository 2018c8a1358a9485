#include "platform/audio/AudioDevice.h"

#include "platform/runtime/Log.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace platform
{
namespace
{
// Kept queued ahead of the sound card: enough to ride out a slow frame, little enough to feel
// immediate. Beyond the ceiling (the game ran ahead of real time) the queue is dropped.
constexpr double kLeadSeconds = 0.05;
constexpr double kCeilingSeconds = 0.25;

class SdlAudioDevice final : public AudioDevice
{
public:
    SdlAudioDevice(SDL_AudioDeviceID id, int rate, bool ownsSubsystem)
        : m_id(id), m_rate(rate), m_ownsSubsystem(ownsSubsystem)
    {
        SDL_PauseAudioDevice(m_id, 0);
    }
    ~SdlAudioDevice() override
    {
        SDL_CloseAudioDevice(m_id);
        if (m_ownsSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        else
            SDL_AudioQuit();
    }

    void Submit(const float* interleaved, size_t frames) override
    {
        constexpr size_t kFrameBytes = 2 * sizeof(float);
        const double queued = static_cast<double>(SDL_GetQueuedAudioSize(m_id)) / kFrameBytes / m_rate;
        if (queued > kCeilingSeconds) SDL_ClearQueuedAudio(m_id);
        if (queued == 0 || queued > kCeilingSeconds)
        {
            // Starting or recovering: lead with silence so the next frames arrive in time.
            m_silence.assign(static_cast<size_t>(kLeadSeconds * m_rate) * 2, 0.0f);
            SDL_QueueAudio(m_id, m_silence.data(), static_cast<Uint32>(m_silence.size() * sizeof(float)));
        }
        SDL_QueueAudio(m_id, interleaved, static_cast<Uint32>(frames * kFrameBytes));
    }

private:
    SDL_AudioDeviceID m_id;
    int m_rate;
    bool m_ownsSubsystem;
    std::vector<float> m_silence;
};

SDL_AudioDeviceID OpenDefault(int rate)
{
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}
} // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(int sampleRate)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    {
        if (SDL_AudioDeviceID id = OpenDefault(sampleRate))
        {
            Log::Info(std::string("Audio: output on '") + SDL_GetCurrentAudioDriver() + "'");
            return std::make_unique<SdlAudioDevice>(id, sampleRate, true);
        }
        Log::Warning(std::string("Audio: default device failed (") + SDL_GetError() + "); trying the dummy driver");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    else
        Log::Warning(std::string("Audio: no audio driver (") + SDL_GetError() + "); trying the dummy driver");
    // Machines without a sound card: the default driver may initialise but no device opens.
    if (SDL_AudioInit("dummy") == 0)
    {
        if (SDL_AudioDeviceID id = OpenDefault(sampleRate))
        {
            Log::Info("Audio: output on the silent dummy driver");
            return std::make_unique<SdlAudioDevice>(id, sampleRate, false);
        }
        SDL_AudioQuit();
    }
    Log::Warning(std::string("Audio: no output device (") + SDL_GetError() + "); mixing without one");
    return nullptr;
}
} // namespace platform
