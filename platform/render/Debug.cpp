/*
 * Queues world-space lines, each stamped with the unscaled time at which it expires.
 */
#include "platform/render/Debug.h"

#include "platform/render/Renderer.h"
#include "platform/render/detail/FrameQueues.h"
#include "platform/runtime/Time.h"

namespace platform::Debug
{
void DrawLine(const Vector3& from, const Vector3& to, const Color& color, float duration, bool depthTest)
{
    auto& lines = Renderer::Get().Queues().lines;
    // When the queue is full the new line is dropped and the queued ones stay.
    if (lines.size() >= detail::FrameQueues::kMaxLines) return;
    // A negative duration counts as 0.
    lines.push_back({from, to, color, Time::UnscaledTime() + std::max(0.0f, duration), depthTest});
}

void DrawRay(const Vector3& origin, const Vector3& direction, const Color& color, float duration,
             bool depthTest)
{
    DrawLine(origin, origin + direction, color, duration, depthTest);
}
} // namespace platform::Debug
