#pragma once
// The GL back end: uploads a frame's draw list and draws it, pass by pass, into the window.
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/detail/GlCanvasLayer.h"
#include "platform/render/detail/GlEffectPasses.h"
#include "platform/render/detail/GlGpuTimer.h"
#include "platform/render/detail/GlPostProcess.h"
#include "platform/render/detail/GlResources.h"
#include "platform/render/detail/GlScenePass.h"

#include <string>
#include <vector>

namespace platform::detail
{
class GlDevice
{
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// False, with the reason, when the context lacks OpenGL 3.3 / GLES 3.0 or a built-in shader fails.
    bool Init(std::string& error);
    RenderStats DrawFrame(const DrawList& frame);
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    /// The context is gone: destruction then makes no GL calls.
    void Abandon()
    {
        m_res.Abandon();
        m_timer.Forget();
    }

private:
    // Declared first: the passes hand their objects back to it when they go.
    GlResources m_res;
    GlScenePass m_scenePass;
    GlEffectPasses m_effects;
    GlPostProcess m_post;
    GlCanvasLayer m_canvas;
    GlGpuTimer m_timer;
    GlTarget m_scene, m_back;
    // The scene's colour image alone (decals read the depth while drawing).
    GLuint m_sceneColorOnlyFbo = 0, m_sceneColorOnlyColor = 0;
    bool m_drewFrame = false;
};
} // namespace platform::detail
