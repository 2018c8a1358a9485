#pragma once
// The forward renderer: every camera's view of the loaded scenes, the full-screen pass chain, the 2D layer.
#include "platform/render/DrawList.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Math.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class FullScreenPass;

namespace detail
{
struct SceneLists;
struct FrameQueues;
class GlDevice;
class InstanceCache;
} // namespace detail

/// Figures of one drawn frame.
struct RenderStats
{
    /// GL draw calls of every pass (shadows, scene, decals, particles, lines, post, 2D).
    int drawCalls = 0;
    long long triangles = 0;
    /// Bytes sent to the GPU (buffers and textures). [Units: bytes]
    long long uploadBytes = 0;
    /// The part of uploadBytes sent for this frame alone (moving instances, particles, lines, 2D);
    /// the rest (meshes, textures, the still instances) is sent once and again only on change.
    long long streamedBytes = 0;
    /// GPU time of a frame a few frames back, whole and its full-screen pass chain; negative until the
    /// first timed frame or where the driver cannot time. [Units: ms]
    float gpuFrameMs = -1;
    float gpuPostMs = -1;
};

/// One per engine (Renderer::Get()). Components register themselves when enabled, so it exists headless
/// too, where it simulates particles and ages debug lines but never touches GL. Each drawn frame is a
/// DrawList built here without GL (culling, sorting, batching, shadow fitting), then drawn by the GL
/// back end:
/// per camera (ascending depth): shadow map, opaque surfaces (instanced by mesh and material), decals,
/// transparent surfaces and particles (far to near), debug lines; then the pass chain at the 3D
/// resolution (screen size x QualitySettings::RenderScale()); then the image scaled to the window and
/// the 2D layer on top.
class Renderer final : public EngineSystem
{
public:
    Renderer();
    ~Renderer() override;
    /// The running engine's renderer (created on first use).
    static Renderer& Get();
    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;

    // --- GL context (the window layer calls these) ---
    /// Builds GL objects on the current context. False, with the reason in `error`, when it lacks
    /// OpenGL 3.3 / GLES 3.0 or a built-in shader fails.
    bool AttachContext(std::string& error);
    /// Frees every GL object; call while the context is still current.
    void DetachContext();
    /// Forgets every GL object without calling GL: the context is already gone.
    void AbandonContext();
    bool HasContext() const;
    /// Size of the window's framebuffer. [Units: pixels]
    void SetOutputSize(int width, int height);
    int OutputWidth() const { return m_outputWidth; }
    int OutputHeight() const { return m_outputHeight; }

    // --- Full-screen passes ---
    /// Appends to the chain (a pass already in it is not added twice).
    void AddPass(std::shared_ptr<FullScreenPass> pass);
    void RemovePass(const std::shared_ptr<FullScreenPass>& pass);
    const std::vector<std::shared_ptr<FullScreenPass>>& Passes() const { return m_passes; }

    // --- Figures and output ---
    const RenderStats& LastFrameStats() const { return m_stats; }
    /// Size of the 3D image of the last frame. [Units: pixels]
    int SceneWidth() const { return m_sceneWidth; }
    int SceneHeight() const { return m_sceneHeight; }
    /// The last drawn frame (window size), RGBA, rows top first. False before the first frame.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    /// Shows draw calls, triangles, uploads and frame time in the window's bottom-left corner.
    void SetOverlayVisible(bool visible) { m_overlay = visible; }
    bool OverlayVisible() const { return m_overlay; }
    /// Debug lines waiting to be drawn or to expire.
    size_t DebugLineCount() const;

    // --- The front end ---
    /// Builds this frame's draw list from what is enabled now (works headless, needs no context).
    const DrawList& BuildDrawList();

    // --- Internal: the components' lists and the per-frame queues ---
    detail::SceneLists& Lists() { return *m_lists; }
    detail::FrameQueues& Queues() { return *m_queues; }

    void OnPostLateUpdate();
    void OnRender();
    void OnEndFrame();
    void OnShutdown() override;

private:
    std::unique_ptr<detail::SceneLists> m_lists;
    std::unique_ptr<detail::FrameQueues> m_queues;
    /// The 3D image's size for this frame's screen and render scale.
    void UpdateSizes();
    const DrawList& Build(const std::string& overlay);

    std::unique_ptr<detail::GlDevice> m_gl;
    std::unique_ptr<detail::InstanceCache> m_instances;
    DrawList m_frame;
    std::vector<std::shared_ptr<FullScreenPass>> m_passes;
    RenderStats m_stats;
    int m_outputWidth = 0, m_outputHeight = 0;
    int m_sceneWidth = 0, m_sceneHeight = 0;
    bool m_overlay = false;
    std::chrono::steady_clock::time_point m_lastDraw{};
};
} // namespace platform
