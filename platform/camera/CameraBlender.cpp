#include "platform/camera/CameraBlender.h"

#include "platform/camera/VirtualCameraBase.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace platform
{
namespace
{
// Frame times add up in floating point; a 2 s blend must end on its hundredth 0.02 s frame.
constexpr float kSlack = 1e-5f;
} // namespace

float CameraBlender::BlendElapsed() const { return m_blend ? m_blend->elapsed : 0.0f; }
float CameraBlender::BlendDuration() const { return m_blend ? m_blend->duration : 0.0f; }

CameraState CameraBlender::Evaluate(const Source& s)
{
    // A source is a nested blend, a camera that still exists, or the last state kept from a camera
    // that is gone, tried in that order.
    if (s.nested) return Evaluate(*s.nested);
    if (const VirtualCameraBase* c = s.camera.Get()) return c->State();
    return s.last;
}

CameraState CameraBlender::Evaluate(const Blend& b)
{
    // At 0.5 s into a 2 s blend t is 0.25, which EaseInOut turns into a weight of about 0.16.
    const float t = b.duration > 0 ? b.elapsed / b.duration : 1.0f;
    return CameraState::Lerp(Evaluate(b.from), Evaluate(b.to), b.definition.Weight(t));
}

bool CameraBlender::InView(const VirtualCameraBase& camera) const
{
    if (m_live.Get() == &camera) return true;
    std::function<bool(const Source&)> has = [&](const Source& s) {
        return s.camera.Get() == &camera || (s.nested && (has(s.nested->from) || has(s.nested->to)));
    };
    return m_blend && (has(m_blend->from) || has(m_blend->to));
}

void CameraBlender::Activate(VirtualCameraBase* camera, const CameraBlendDefinition& blend)
{
    // Must run before m_live and m_blend change, as InView reads both. A camera that is still
    // fading out keeps its motion instead of snapping.
    if (camera && !InView(*camera)) camera->InvalidatePreviousState();
    const bool showing = m_live || m_blend;
    if (camera && showing && blend.Duration() > 0)
    {
        auto b = std::make_unique<Blend>();
        if (m_blend)
            b->from.nested = std::move(m_blend);
        else
        {
            b->from.camera = m_live;
            b->from.last = m_last;
        }
        b->to.camera = Ref<VirtualCameraBase>(camera);
        b->to.last = camera->State();
        b->definition = blend;
        b->duration = blend.Duration();
        m_blend = std::move(b);
    }
    else
        m_blend.reset();
    m_live = Ref<VirtualCameraBase>(camera);
}

void CameraBlender::Advance(Blend& b, float dt)
{
    b.elapsed += dt;
    if (!b.from.nested) return;
    Advance(*b.from.nested, dt);
    // A finished inner blend leaves its target as the outer blend's source.
    if (b.from.nested->elapsed + kSlack >= b.from.nested->duration)
    {
        // Moved to a local first, because assigning b.from destroys the nested blend that owns
        // this source.
        Source done = std::move(b.from.nested->to);
        b.from = std::move(done);
    }
}

void CameraBlender::Advance(float dt)
{
    if (!m_blend) return;
    Advance(*m_blend, dt);
    // The outer blend's end drops the whole tree, even if an inner blend has time left.
    if (m_blend->elapsed + kSlack >= m_blend->duration) m_blend.reset();
}

void CameraBlender::UpdateCameras(float dt)
{
    // A camera can appear twice, as when a change from A to B is reversed midway; a second update
    // would apply dt to it again.
    std::vector<VirtualCameraBase*> updated;
    auto update = [&](VirtualCameraBase* c) {
        if (!c || !c->IsActiveAndEnabled() || std::find(updated.begin(), updated.end(), c) != updated.end()) return;
        updated.push_back(c);
        c->InternalUpdate(dt);
    };
    update(m_live.Get());
    // Cameras still in a blend keep moving, and their last state is kept in case they go away.
    std::function<void(Source&)> visit = [&](Source& s) {
        if (s.nested)
        {
            visit(s.nested->from);
            visit(s.nested->to);
            return;
        }
        if (VirtualCameraBase* c = s.camera.Get())
        {
            update(c);
            s.last = c->State();
        }
    };
    if (m_blend)
    {
        visit(m_blend->from);
        visit(m_blend->to);
    }
    // Output stands on the left of || so that it runs and refreshes m_last even when m_hasLast is
    // already true.
    m_hasLast = Output(m_last) || m_hasLast;
}

bool CameraBlender::Output(CameraState& out) const
{
    if (m_blend)
        out = Evaluate(*m_blend);
    else if (const VirtualCameraBase* live = m_live.Get())
        out = live->State();
    else if (m_hasLast)
        out = m_last;
    else
        return false;
    return true;
}
} // namespace platform
