#pragma once
// Sound data: interleaved float PCM, mono or stereo, at the clip's own sample rate.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform
{
class AudioClip
{
public:
    /// What the mixer does with a voice whose clip is still being rendered in the background.
    enum class Pending
    {
        /// Waits for the samples, rendering them itself when no worker has begun, or when the one
        /// that has does not finish at once: short effects, which must sound the moment they are
        /// played.
        Wait,
        /// Holds the voice at its first sample until they are there: long music, whose late start
        /// nobody hears as a fault. Deterministic runs wait all the same.
        Hold,
    };

    /// A clip over `samples` (interleaved when stereo). [Limit: channels 1 or 2, frequency > 0]
    /// Throws std::invalid_argument when the layout is not one of those or the sample count is not
    /// a whole number of frames.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency);
    /// A clip whose samples `render` makes on the shared low-priority render worker, so making it
    /// costs its maker nothing. Clips that wait are rendered before clips that hold, each group in
    /// the order asked for. Reading the samples, frames or length waits for them (rendering them on
    /// the reading thread as `pending` says); a render that fails or gives a broken layout leaves
    /// the clip empty, with a logged error. `render` may run more than once, must give the same
    /// samples every time and must not read other pending clips.
    /// [Limit: channels 1 or 2, frequency > 0]
    static std::shared_ptr<AudioClip> CreateInBackground(std::string name, int channels, int frequency,
                                                         std::function<std::vector<float>()> render,
                                                         Pending pending = Pending::Hold);
    /// Whether the samples are there, without waiting for them.
    bool IsReady() const { return m_rendered.load(std::memory_order_acquire); }
    Pending WhilePending() const { return m_whilePending; }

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
        if (!m_published.load(std::memory_order_acquire)) Wait();
        return m_samples;
    }

    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

private:
    friend class ClipRenderer;
    /// The render, if nobody has begun it; empty otherwise.
    std::function<std::vector<float>()> Claim() const;
    /// Runs a claimed render and keeps its outcome for the reader.
    void Render(const std::function<std::vector<float>()>& render) const;
    /// Waits for the render (or runs it) and hands its samples to readers, logging a failure on the
    /// reading thread, since the log is the main thread's.
    void Wait() const;

    std::string m_name;
    mutable std::vector<float> m_samples;
    int m_channels;
    int m_frequency;
    Pending m_whilePending = Pending::Wait;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_done;
    mutable std::function<std::vector<float>()> m_render; // until rendered
    mutable bool m_claimed = false;                       // a render has begun
    mutable std::vector<float> m_result;                  // a finished render's samples...
    mutable std::string m_error;                          // ... or why it failed
    mutable std::atomic<bool> m_rendered{true};
    mutable std::atomic<bool> m_published{true};
};
} // namespace platform
