#pragma once
// GPU time of whole frames and of their full-screen passes, from timestamp queries that are read a
// few frames later, so the CPU never waits for the GPU.
#include <epoxy/gl.h>

#include <array>

namespace platform::detail
{
class GlGpuTimer
{
public:
    enum Mark
    {
        kFrameStart,
        kPostStart,
        kPostEnd,
        kFrameEnd,
        kMarkCount
    };

    GlGpuTimer() = default;
    ~GlGpuTimer();
    GlGpuTimer(const GlGpuTimer&) = delete;
    GlGpuTimer& operator=(const GlGpuTimer&) = delete;

    /// Timing needs desktop OpenGL 3.3; elsewhere the timer stays silent.
    void Init();
    /// Starts a frame: collects the oldest frame in flight when the GPU has finished it.
    void BeginFrame();
    void Stamp(Mark mark);
    /// Figures of the last collected frame; false before the first one (or without timing).
    bool Latest(float& frameMs, float& postMs) const;
    /// The context is gone: destruction then makes no GL calls.
    void Forget() { m_supported = false; }

private:
    // Frames in flight before a frame's queries are read back.
    static constexpr int kLatency = 4;
    struct Slot
    {
        std::array<GLuint, kMarkCount> queries{};
        bool pending = false;
        bool skipped = false; // still in flight when its turn came again: not timed this round
    };
    void Collect(Slot& slot);

    std::array<Slot, kLatency> m_slots;
    int m_current = 0;
    bool m_supported = false;
    bool m_have = false;
    float m_frameMs = 0, m_postMs = 0;
};
} // namespace platform::detail
