/*
 * Runs the renderer's part of a frame. Run maps engine phases to steps: particles are simulated,
 * then OnRender invokes the passes' beforeDraw events, has DrawListBuilder fill m_frame from the
 * component lists and queues, and gives it to the GL device; the upkeep step then empties the 2D
 * queues and drops expired lines. Simulation, list building and upkeep need no context, while
 * drawing and reading pixels need m_gl, which is null until AttachContext succeeds. Context loss
 * goes through DetachContext or AbandonContext, depending on whether the context still exists.
 */
#include "platform/render/Renderer.h"

#include "platform/render/FullScreenPass.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/detail/FrameQueues.h"
#include "platform/render/detail/DrawListBuilder.h"
#include "platform/render/detail/GlDevice.h"
#include "platform/render/detail/InstanceCache.h"
#include "platform/render/detail/SceneLists.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace platform
{
namespace
{
// Render targets above this size are refused by many drivers and are never useful here.
constexpr int kMaxSceneSize = 8192;
} // namespace

Renderer::Renderer()
    : m_lists(std::make_unique<detail::SceneLists>()), m_queues(std::make_unique<detail::FrameQueues>()),
      m_instances(std::make_unique<detail::InstanceCache>())
{
}

Renderer::~Renderer()
{
    DetachContext();
}

Renderer& Renderer::Get()
{
    return Engine::Get().System<Renderer>();
}

// The old device goes first, so a failed Init leaves the renderer without a context rather than
// with the previous one; m_gl is set only once Init has succeeded.
bool Renderer::AttachContext(std::string& error)
{
    DetachContext();
    auto gl = std::make_unique<detail::GlDevice>();
    if (!gl->Init(error)) return false;
    m_gl = std::move(gl);
    return true;
}

void Renderer::DetachContext()
{
    m_gl.reset();
}

void Renderer::AbandonContext()
{
    // Must come before the reset, so that destroying the device does not try to free objects in a
    // context that is gone.
    if (m_gl) m_gl->Abandon();
    m_gl.reset();
}

bool Renderer::HasContext() const
{
    return m_gl != nullptr;
}

void Renderer::SetOutputSize(int width, int height)
{
    // At least one pixel each way, so a window reported as 0x0 gives 1x1. A positive width also
    // tells UpdateSizes that the size has been set.
    m_outputWidth = std::max(1, width);
    m_outputHeight = std::max(1, height);
}

void Renderer::AddPass(std::shared_ptr<FullScreenPass> pass)
{
    // Null passes are ignored too, and order of adding is order in the chain.
    if (!pass || std::find(m_passes.begin(), m_passes.end(), pass) != m_passes.end()) return;
    m_passes.push_back(std::move(pass));
}

void Renderer::RemovePass(const std::shared_ptr<FullScreenPass>& pass)
{
    std::erase(m_passes, pass);
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const
{
    return m_gl && m_gl->ReadPixels(rgba, width, height);
}

size_t Renderer::DebugLineCount() const
{
    return m_queues->lines.size();
}

void Renderer::OnPostLateUpdate()
{
    // Only the busy systems; a stop action may switch systems off or on meanwhile (see Walk).
    m_lists->particles.Walk(
        [](ParticleSystem& ps)
        { return ps.Simulate(ps.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); });
}

const DrawList& Renderer::BuildDrawList()
{
    return Build({});
}

void Renderer::UpdateSizes()
{
    // The 3D size is rounded, then clamped: 1921 wide at scale 0.5 is 960.5, which becomes 961.
    const int screenW = std::max(1, Screen::Width()), screenH = std::max(1, Screen::Height());
    const float scale = QualitySettings::RenderScale();
    m_sceneWidth =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(screenW) * scale)), 1, kMaxSceneSize);
    m_sceneHeight =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(screenH) * scale)), 1, kMaxSceneSize);
    // Only fills in a size until SetOutputSize has been called.
    if (m_outputWidth <= 0) SetOutputSize(screenW, screenH);
}

const DrawList& Renderer::Build(const std::string& overlay)
{
    UpdateSizes();
    const detail::FrameSize size{std::max(1, Screen::Width()), std::max(1, Screen::Height()), m_sceneWidth,
                                 m_sceneHeight, m_outputWidth, m_outputHeight};
    detail::DrawListBuilder::Build(*m_lists, *m_queues, m_passes, size, static_cast<float>(Time::UnscaledTime()),
                                   overlay, *m_instances, m_frame);
    // m_frame is reused, so the returned reference shows the new content after the next build.
    return m_frame;
}

void Renderer::OnRender()
{
    if (!m_gl) return;
    // Sizes are updated before the listeners run, so they read this frame's SceneWidth and
    // SceneHeight; Build updates them again in case a listener changed the screen or scale.
    UpdateSizes();
    // A listener may change the chain, so walk a copy.
    const auto passes = m_passes;
    for (const auto& pass : passes)
        if (pass) pass->beforeDraw.Invoke();
    // Wall time between drawn frames: with a fixed frame time the game's clock says nothing about speed.
    const auto now = std::chrono::steady_clock::now();
    const double frameMs = std::chrono::duration<double, std::milli>(now - m_lastDraw).count();
    m_lastDraw = now;
    std::string overlay;
    if (m_overlay)
    {
        char line[256];
        // m_stats still describes the previous drawn frame here, because DrawFrame has not run
        // yet; snprintf cuts text that does not fit the buffer.
        std::snprintf(line, sizeof line,
                      "draw calls %d   triangles %lld   upload %.1f KB\nframe %.2f ms   3D %dx%d",
                      m_stats.drawCalls, m_stats.triangles, static_cast<double>(m_stats.uploadBytes) / 1024.0,
                      frameMs, m_sceneWidth, m_sceneHeight);
        overlay = line;
    }
    m_stats = m_gl->DrawFrame(Build(overlay));
}

// Kept apart from OnRender, which returns early without a context, so the queues do not grow
// headless.
void Renderer::OnEndFrame()
{
    const double now = Time::UnscaledTime();
    // A line whose expiry equals the current time goes now.
    std::erase_if(m_queues->lines, [now](const detail::DebugLine& l) { return l.expires <= now; });
    m_queues->vertices2D.clear();
    m_queues->batches2D.clear();
    m_queues->clip2D.reset();
}

void Renderer::OnShutdown()
{
    // The window layer still has the context current here; objects (and their meshes) go after this.
    DetachContext();
}
std::span<const Phase> Renderer::Phases() const
{
    // Static because the returned span does not own the array.
    static constexpr Phase kPhases[] = {Phase::Particles, Phase::Render, Phase::RenderUpkeep};
    return kPhases;
}

void Renderer::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::Particles: OnPostLateUpdate(); break;
    case Phase::Render: OnRender(); break;
    case Phase::RenderUpkeep: OnEndFrame(); break;
    default: break;
    }
}
} // namespace platform
