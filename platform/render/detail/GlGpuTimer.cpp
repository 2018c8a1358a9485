/*
 * Times frames on the GPU with a ring of query slots. BeginFrame moves to the next slot and reads
 * what it recorded one full turn earlier, Stamp records into it, and Latest hands out the last
 * figures read. Each frame needs BeginFrame first and then all four marks, because Collect reads
 * every query in the slot.
 */
#include "platform/render/detail/GlGpuTimer.h"

namespace platform::detail
{
GlGpuTimer::~GlGpuTimer()
{
    if (!m_supported) return;
    for (Slot& s : m_slots)
        glDeleteQueries(kMarkCount, s.queries.data());
}

void GlGpuTimer::Init()
{
    m_supported = epoxy_is_desktop_gl() && epoxy_gl_version() >= 33;
    if (!m_supported) return;
    for (Slot& s : m_slots)
        glGenQueries(kMarkCount, s.queries.data());
}

void GlGpuTimer::BeginFrame()
{
    if (!m_supported) return;
    m_current = (m_current + 1) % kLatency;
    Slot& slot = m_slots[static_cast<size_t>(m_current)];
    slot.skipped = false;
    // A slot that is not ready stays pending, so it is tried again on its next turn, kLatency
    // frames later.
    if (!slot.pending) return;
    GLint ready = 0;
    // The end mark is issued last, so once its result is available the earlier ones are too.
    glGetQueryObjectiv(slot.queries[kFrameEnd], GL_QUERY_RESULT_AVAILABLE, &ready);
    if (ready)
        Collect(slot);
    else
        slot.skipped = true;
}

void GlGpuTimer::Collect(Slot& slot)
{
    std::array<GLuint64, kMarkCount> t{};
    for (int i = 0; i < kMarkCount; ++i)
        glGetQueryObjectui64v(slot.queries[static_cast<size_t>(i)], GL_QUERY_RESULT, &t[static_cast<size_t>(i)]);
    slot.pending = false;
    constexpr double kNsPerMs = 1e6;
    // Timestamps are in nanoseconds: a difference of 16,600,000 becomes 16.6 ms.
    m_frameMs = static_cast<float>(static_cast<double>(t[kFrameEnd] - t[kFrameStart]) / kNsPerMs);
    m_postMs = static_cast<float>(static_cast<double>(t[kPostEnd] - t[kPostStart]) / kNsPerMs);
    m_have = true;
}

void GlGpuTimer::Stamp(Mark mark)
{
    Slot& slot = m_slots[static_cast<size_t>(m_current)];
    if (!m_supported || slot.skipped) return;
    glQueryCounter(slot.queries[mark], GL_TIMESTAMP);
    // Only the end mark makes the slot pending, so a newly used slot is not read before its frame
    // was stamped to the end.
    if (mark == kFrameEnd) slot.pending = true;
}

bool GlGpuTimer::Latest(float& frameMs, float& postMs) const
{
    if (!m_have) return false;
    frameMs = m_frameMs;
    postMs = m_postMs;
    return true;
}
} // namespace platform::detail
