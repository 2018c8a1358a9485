#include "platform/audio/AudioClip.h"

#include <stdexcept>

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
} // namespace platform
