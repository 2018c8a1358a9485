#pragma once
// Sound data: interleaved float PCM, mono or stereo, at the clip's own sample rate.
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class AudioClip
{
public:
    /// A clip over `samples` (interleaved when stereo). [Limit: channels 1 or 2, frequency > 0]
    /// Throws std::invalid_argument when the layout is not one of those or the sample count is not
    /// a whole number of frames.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency);

    const std::string& Name() const { return m_name; }
    int Channels() const { return m_channels; }
    /// [Units: Hz]
    int Frequency() const { return m_frequency; }
    /// Sample frames (one value per channel each).
    size_t Frames() const { return m_samples.size() / static_cast<size_t>(m_channels); }
    /// [Units: s]
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(m_frequency); }
    const std::vector<float>& Samples() const { return m_samples; }

    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

private:
    std::string m_name;
    std::vector<float> m_samples;
    int m_channels;
    int m_frequency;
};
} // namespace platform
