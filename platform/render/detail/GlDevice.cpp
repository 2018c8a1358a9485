/*
 * Takes a draw list through the whole frame: cameras draw into an offscreen scene target, the
 * full-screen chain processes that image, the result is scaled into m_back at window size, the 2D
 * layer goes on top, and m_back is copied to the window. The passes share m_res and the global GL
 * state, so each one depends on what the one before left set. Init must return true before
 * DrawFrame is called, and ReadPixels needs a drawn frame.
 */
#include "platform/render/detail/GlDevice.h"

#include "platform/runtime/Log.h"

#include <algorithm>

namespace platform::detail
{
GlDevice::GlDevice() : m_scenePass(m_res), m_effects(m_res), m_post(m_res), m_canvas(m_res) {}

// Releases only what the device holds directly. The passes free their own objects in their
// destructors, which run after this body while m_res still exists.
GlDevice::~GlDevice()
{
    if (m_res.Abandoned()) return;
    m_res.FreeTarget(m_scene);
    m_res.FreeTarget(m_back);
    if (m_sceneColorOnlyFbo) glDeleteFramebuffers(1, &m_sceneColorOnlyFbo);
}

bool GlDevice::Init(std::string& error)
{
    const int version = epoxy_gl_version();
    // epoxy reports major * 10 + minor, so 33 means 3.3; a desktop context at 32 is refused and
    // shown as "3.2".
    if (epoxy_is_desktop_gl() ? version < 33 : version < 30)
    {
        error = std::string("the GPU driver offers ") + (epoxy_is_desktop_gl() ? "OpenGL " : "OpenGL ES ") +
                std::to_string(version / 10) + "." + std::to_string(version % 10) +
                "; OpenGL 3.3 (or OpenGL ES 3.0) is needed";
        return false;
    }
    // Stops at the first failure, so error describes that stage. m_res goes first because the
    // others work through it; m_post is absent because it builds its programs on first use.
    if (!m_res.Init(error) || !m_scenePass.Init(error) || !m_effects.Init(error) || !m_canvas.Init(error))
        return false;
    m_timer.Init();
    Log::Info(std::string("Renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

RenderStats GlDevice::DrawFrame(const DrawList& frame)
{
    m_res.BeginFrame();
    m_timer.BeginFrame();
    m_timer.Stamp(GlGpuTimer::kFrameStart);
    // Engine meshes wind clockwise (left-handed space); the Z flip to GL's view space keeps screen winding.
    glFrontFace(GL_CW);
    // Clears and blits obey the scissor test, so a rectangle left enabled would cut both.
    glDisable(GL_SCISSOR_TEST);

    m_res.EnsureTarget(m_scene, frame.sceneWidth, frame.sceneHeight, true);
    // If the scene gets a new colour texture, as a resize can cause, the second framebuffer would
    // still point at the old one. The stored name starts at 0, so the first frame takes this
    // branch too.
    if (m_sceneColorOnlyColor != m_scene.color)
    {
        if (m_sceneColorOnlyFbo) glDeleteFramebuffers(1, &m_sceneColorOnlyFbo);
        glGenFramebuffers(1, &m_sceneColorOnlyFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_sceneColorOnlyFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_scene.color, 0);
        m_sceneColorOnlyColor = m_scene.color;
    }
    m_res.EnsureTarget(m_back, frame.outputWidth, frame.outputHeight, false);

    glBindFramebuffer(GL_FRAMEBUFFER, m_scene.fbo);
    glViewport(0, 0, frame.sceneWidth, frame.sceneHeight);
    // glClear honours the depth mask: with depth writes left off by an earlier draw, the old depth
    // would survive.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const CameraView& cam : frame.cameras)
    {
        // Decals read the depth that the opaque draw leaves, so they follow it, and blended
        // surfaces come after both. DrawDecals ends with blending off while DrawParticles expects
        // it on with depth writes off, so that state has to be set up in between.
        m_scenePass.DrawOpaque(cam, frame, m_scene);
        m_effects.DrawDecals(cam, frame, m_scene, m_sceneColorOnlyFbo);
        m_scenePass.DrawTransparent(cam, frame);
        m_effects.DrawParticles(cam, frame);
        m_scenePass.DrawLines(cam, frame);
        m_scenePass.EndCamera();
    }

    // The 3D image, scaled to the window (render scale), under the 2D layer.
    m_timer.Stamp(GlGpuTimer::kPostStart);
    const GlTarget& image = m_post.Run(frame, m_scene);
    m_timer.Stamp(GlGpuTimer::kPostEnd);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, image.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_back.fbo);
    // At equal sizes a nearest copy is exact; going from 960x540 to 1920x1080 needs the linear
    // filter to smooth the enlarged pixels.
    const bool sameSize = frame.sceneWidth == frame.outputWidth && frame.sceneHeight == frame.outputHeight;
    glBlitFramebuffer(0, 0, frame.sceneWidth, frame.sceneHeight, 0, 0, frame.outputWidth, frame.outputHeight,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, m_back.fbo);
    glViewport(0, 0, frame.outputWidth, frame.outputHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    // Takes the depth from m_scene, not from image, because the post-processing targets are
    // created without one.
    m_canvas.Draw(frame, m_scene.depth);

    // Drawing goes through m_back because the window's own buffer need not keep its contents after
    // a swap; m_back still has the frame when ReadPixels asks.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_back.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame.outputWidth, frame.outputHeight, 0, 0, frame.outputWidth, frame.outputHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    m_timer.Stamp(GlGpuTimer::kFrameEnd);
    m_drewFrame = true;
    // Copied after the canvas so that its draws are counted. Latest leaves both GPU fields
    // untouched while it has no figures.
    RenderStats stats = m_res.Stats();
    m_timer.Latest(stats.gpuFrameMs, stats.gpuPostMs);
    return stats;
}

// Returns false before the first frame and leaves the outputs as they were.
bool GlDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const
{
    if (!m_drewFrame || !m_back.fbo) return false;
    width = m_back.width;
    height = m_back.height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_back.fbo);
    // Rows must arrive without padding, since the copy below steps by exactly width * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top; images top to bottom.
    rgba.resize(raw.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
    // Blending can leave partial alpha in the target, which would make a saved image see-through;
    // bytes 3, 7, 11 and so on are set to opaque.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}
} // namespace platform::detail
