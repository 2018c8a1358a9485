#pragma once
// The 2D layer over the scaled 3D image, and the statistics overlay over that.
#include "platform/render/DrawList.h"
#include "platform/render/detail/GlProgram.h"
#include "platform/render/detail/GlResources.h"

#include <string>

namespace platform::detail
{
class GlCanvasLayer
{
public:
    explicit GlCanvasLayer(GlResources& resources) : m_res(resources) {}
    ~GlCanvasLayer();
    GlCanvasLayer(const GlCanvasLayer&) = delete;
    GlCanvasLayer& operator=(const GlCanvasLayer&) = delete;

    bool Init(std::string& error);
    /// Draws into the bound framebuffer (window size), blending over what is there; world-space
    /// vertices are tested against `sceneDepth`, the 3D image's depth texture.
    void Draw(const DrawList& frame, GLuint sceneDepth);

private:
    void DrawOverlay(const DrawList& frame);

    GlResources& m_res;
    GlProgram m_canvas;
    GLuint m_vao = 0, m_vbo = 0;
};
} // namespace platform::detail
