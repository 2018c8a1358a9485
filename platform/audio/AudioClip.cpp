#include "platform/audio/AudioClip.h"

#include "platform/runtime/Log.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <stdexcept>
#include <thread>
#include <utility>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform
{
// A worker or two render every background clip in turn: a thread per clip would have them all
// compete with the frame loop at once. A clip someone waits for is rendered by the waiter when no
// worker has begun it.
class ClipRenderer
{
public:
    static ClipRenderer& Get()
    {
        // Never destroyed: the worker may still be rendering while the process exits.
        static ClipRenderer* renderer = new ClipRenderer;
        return *renderer;
    }

    void Queue(const std::shared_ptr<AudioClip>& clip)
    {
        {
            const std::lock_guard lock(m_mutex);
            (clip->WhilePending() == AudioClip::Pending::Wait ? m_urgent : m_later).push_back(clip);
            if (!m_started)
            {
                m_started = true;
                for (int i = 0, n = Workers(); i < n; ++i)
                    std::thread([this] { Run(); }).detach();
            }
        }
        m_queued.notify_one();
    }

private:
    // With a second worker a long piece of music does not hold up the effects asked for after it,
    // but only when there is a core for each besides the frame loop's: on one core, the frame loop
    // waiting for a clip a worker has begun would give that worker only half of the core.
    static int Workers()
    {
        cpu_set_t cores;
        if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
        return std::clamp(CPU_COUNT(&cores) - 1, 1, 2);
    }

    void Run()
    {
        // Yield to the frame loop: a core that is busy with it renders only what the loop leaves over.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
        for (;;)
        {
            std::shared_ptr<AudioClip> clip;
            {
                std::unique_lock lock(m_mutex);
                m_queued.wait(lock, [&] { return !m_urgent.empty() || !m_later.empty(); });
                auto& from = m_urgent.empty() ? m_later : m_urgent;
                clip = from.front().lock();
                from.pop_front();
            }
            // A clip nobody holds any more is not worth rendering.
            if (!clip) continue;
            if (auto render = clip->Claim()) clip->Render(render);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<std::weak_ptr<AudioClip>> m_urgent, m_later;
    bool m_started = false;
};

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_channels(channels), m_frequency(frequency)
{
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip '" + m_name + "': channels must be 1 or 2");
    if (frequency <= 0)
        throw std::invalid_argument("audio clip '" + m_name + "': frequency must be positive");
    if (m_samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("audio clip '" + m_name +
                                    "': sample count is not a whole number of frames");
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency)
{
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::CreateInBackground(std::string name, int channels, int frequency,
                                                         std::function<std::vector<float>()> render,
                                                         Pending pending)
{
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, channels, frequency);
    clip->m_whilePending = pending;
    clip->m_render = std::move(render);
    clip->m_rendered.store(false, std::memory_order_relaxed);
    clip->m_published.store(false, std::memory_order_relaxed);
    ClipRenderer::Get().Queue(clip);
    return clip;
}

std::function<std::vector<float>()> AudioClip::Claim() const
{
    const std::lock_guard lock(m_mutex);
    if (m_claimed || IsReady()) return {};
    m_claimed = true;
    return m_render;
}

void AudioClip::Render(const std::function<std::vector<float>()>& render) const
{
    std::vector<float> samples;
    std::string error;
    try
    {
        samples = render();
        if (samples.size() % static_cast<size_t>(m_channels) != 0)
        {
            error = "sample count is not a whole number of frames";
            samples.clear();
        }
    }
    catch (const std::exception& e)
    {
        error = std::string("rendering failed: ") + e.what();
        samples.clear();
    }
    {
        const std::lock_guard lock(m_mutex);
        // Renders of one clip give the same samples: the first to finish stands.
        if (IsReady()) return;
        m_result = std::move(samples);
        m_error = std::move(error);
        m_render = {};
        m_rendered.store(true, std::memory_order_release);
    }
    m_done.notify_all();
}

void AudioClip::Wait() const
{
    // Give a worker that has begun an effect a moment to finish it, then render it here as well:
    // a low-priority worker on a busy machine may not run again for a long while.
    constexpr std::chrono::milliseconds kPatience{2};
    if (auto render = Claim()) Render(render);
    std::unique_lock lock(m_mutex);
    if (m_whilePending == Pending::Wait && !m_done.wait_for(lock, kPatience, [&] { return IsReady(); }))
    {
        const auto render = m_render;
        lock.unlock();
        Render(render);
        lock.lock();
    }
    m_done.wait(lock, [&] { return IsReady(); });
    if (m_published.load(std::memory_order_relaxed)) return;
    m_samples = std::move(m_result);
    if (!m_error.empty()) Log::Error("audio clip '" + m_name + "': " + m_error);
    m_published.store(true, std::memory_order_release);
}
} // namespace platform
