#pragma once
// Sound data: interleaved float PCM, mono or stereo, at the clip's own sample rate.
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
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
    /// A clip whose samples `render` makes on a low-priority worker started at once, so making it
    /// costs its maker nothing (long music). Reading its samples, frames or length waits for the
    /// worker; a render that fails or gives a broken layout leaves the clip empty, with a logged
    /// error. [Limit: channels 1 or 2, frequency > 0]
    static std::shared_ptr<AudioClip> CreateInBackground(std::string name, int channels, int frequency,
                                                         std::function<std::vector<float>()> render);
    /// Whether the samples are there, without waiting for them.
    bool IsReady() const { return m_ready.load(std::memory_order_acquire); }

    const std::string& Name() const { return m_name; }
    int Channels() const { return m_channels; }
    /// [Units: Hz]
    int Frequency() const { return m_frequency; }
    /// Sample frames (one value per channel each).
    size_t Frames() const { return Samples().size() / static_cast<size_t>(m_channels); }
    /// [Units: s]
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(m_frequency); }
    const std::vector<float>& Samples() const
    {
        if (!IsReady()) Wait();
        return m_samples;
    }

    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

private:
    void Wait() const;

    std::string m_name;
    mutable std::vector<float> m_samples;
    int m_channels;
    int m_frequency;
    mutable std::mutex m_mutex;
    mutable std::shared_future<std::vector<float>> m_pending;
    mutable std::atomic<bool> m_ready{true};
};
} // namespace platform
