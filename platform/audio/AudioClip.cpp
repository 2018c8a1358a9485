#include "platform/audio/AudioClip.h"

#include "platform/runtime/Log.h"

#include <stdexcept>

#include <sys/resource.h>
#include <unistd.h>

namespace platform
{
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_channels(channels), m_frequency(frequency)
{
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip '" + m_name + "': channels must be 1 or 2");
    if (frequency <= 0) throw std::invalid_argument("audio clip '" + m_name + "': frequency must be positive");
    if (m_samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("audio clip '" + m_name + "': sample count is not a whole number of frames");
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency)
{
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::CreateInBackground(std::string name, int channels, int frequency,
                                                         std::function<std::vector<float>()> render)
{
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, channels, frequency);
    clip->m_ready.store(false, std::memory_order_release);
    clip->m_pending = std::async(std::launch::async,
                                 [render = std::move(render)]
                                 {
                                     // Yield to the frame loop: a core that is busy with it
                                     // renders only what the loop leaves over.
                                     setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
                                     return render();
                                 })
                          .share();
    return clip;
}

void AudioClip::Wait() const
{
    const std::lock_guard lock(m_mutex);
    if (IsReady()) return;
    try
    {
        std::vector<float> samples = m_pending.get();
        if (samples.size() % static_cast<size_t>(m_channels) == 0)
            m_samples = std::move(samples);
        else
            Log::Error("audio clip '" + m_name + "': sample count is not a whole number of frames");
    }
    catch (const std::exception& e)
    {
        Log::Error("audio clip '" + m_name + "': rendering failed: " + e.what());
    }
    m_pending = {};
    m_ready.store(true, std::memory_order_release);
}
} // namespace platform
