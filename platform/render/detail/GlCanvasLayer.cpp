/*
 * Draws a frame's 2D batches and then its overlay triangles, using one program and one vertex
 * buffer that is refilled for each. Init must succeed before Draw, since it builds the program and
 * records the vertex layout. Batches are measured in screen units and the overlay in output
 * pixels; the u_screen value tells the shader which applies. After either has drawn, blending and
 * the scissor test are off.
 */
#include "platform/render/detail/GlCanvasLayer.h"

#include "platform/render/detail/Shaders.h"

#include <algorithm>
#include <cmath>

namespace platform::detail
{
GlCanvasLayer::~GlCanvasLayer()
{
    // Member destructors run after this body, so m_canvas has to let go of its program here; the
    // two plain names can simply be dropped.
    if (m_res.Abandoned())
    {
        m_canvas.Forget();
        return;
    }
    // GL ignores the name 0, so this also works when Init stopped before creating the objects.
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_vbo);
}

bool GlCanvasLayer::Init(std::string& error)
{
    std::string log;
    if (!m_canvas.Build(shaders::kCanvasVertex, shaders::kCanvasFragment, log))
    {
        error = "built-in canvas shader: " + log;
        return false;
    }
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glEnableVertexAttribArray(0);
    // The offsets must follow CanvasVertex byte for byte: two floats at 0, two at 8, four bytes at
    // 16, one float at 20. Each call also captures the buffer bound above, so later uploads into
    // m_vbo need no new setup.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(CanvasVertex), reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex), reinterpret_cast<void*>(20));
    glBindVertexArray(0);
    return true;
}

void GlCanvasLayer::Draw(const DrawList& frame, GLuint sceneDepth)
{
    if (!frame.canvasBatches.empty())
    {
        glBindVertexArray(m_vao);
        m_res.Upload(GL_ARRAY_BUFFER, m_vbo, frame.canvasVertices.size() * sizeof(CanvasVertex),
                     frame.canvasVertices.data());
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m_canvas.Use();
        glUniform2f(m_canvas.Loc("u_screen"), static_cast<float>(frame.screenWidth),
                    static_cast<float>(frame.screenHeight));
        glUniform1i(m_canvas.Loc("u_texture"), 0);
        // The 3D image's depth fills the whole target whatever the render scale.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, sceneDepth);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(m_canvas.Loc("u_sceneDepth"), 1);
        glUniform2f(m_canvas.Loc("u_target"), static_cast<float>(frame.outputWidth),
                    static_cast<float>(frame.outputHeight));
        // Clip rectangles are in screen units but glScissor takes framebuffer pixels. A 1280-wide
        // screen on a 1920-wide output gives sx = 1.5.
        const float sx = static_cast<float>(frame.outputWidth) / static_cast<float>(frame.screenWidth);
        const float sy = static_cast<float>(frame.outputHeight) / static_cast<float>(frame.screenHeight);
        for (const CanvasBatch& b : frame.canvasBatches)
        {
            // Scissor state carries over from the batch before, so both branches have to set it.
            if (b.clip)
            {
                glEnable(GL_SCISSOR_TEST);
                // Rounds outward so that partly covered edge pixels stay visible: with sx = 1.5, a
                // clip from 101 to 201 becomes 151.5 to 301.5, so x0 = 151 and x1 = 302. The y
                // values are not flipped, so they count up from the bottom edge as glScissor does.
                const GLint x0 = static_cast<GLint>(std::floor(b.clip->x * sx)),
                            y0 = static_cast<GLint>(std::floor(b.clip->y * sy));
                const GLint x1 = static_cast<GLint>(std::ceil(b.clip->XMax() * sx)),
                            y1 = static_cast<GLint>(std::ceil(b.clip->YMax() * sy));
                // A negative size is a GL error that would leave the previous rectangle in force;
                // clamped to 0, an inverted clip hides the batch.
                glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            }
            else
                glDisable(GL_SCISSOR_TEST);
            m_res.BindTexture(0, b.texture, m_res.White());
            glBindVertexArray(m_vao);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            m_res.CountDraw(b.count / 3);
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
    }
    // Comes last so that it covers the canvas, and outside the block above so that it appears in
    // frames without batches.
    if (!frame.overlay.empty()) DrawOverlay(frame);
}

void GlCanvasLayer::DrawOverlay(const DrawList& frame)
{
    glBindVertexArray(m_vao);
    // Overwrites the canvas vertices in the shared buffer. GL executes commands in order, so the
    // batch draws already issued still use the old contents.
    m_res.Upload(GL_ARRAY_BUFFER, m_vbo, frame.overlay.size() * sizeof(CanvasVertex), frame.overlay.data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_canvas.Use();
    // One unit is one output pixel here: on a 1920-wide output with a 1280-wide screen, a 100-unit
    // quad spans 100 pixels, where the canvas would make it 150.
    glUniform2f(m_canvas.Loc("u_screen"), static_cast<float>(frame.outputWidth),
                static_cast<float>(frame.outputHeight));
    glUniform1i(m_canvas.Loc("u_texture"), 0);
    m_res.BindTexture(0, nullptr, m_res.White());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.overlay.size()));
    m_res.CountDraw(static_cast<long long>(frame.overlay.size() / 3));
    glDisable(GL_BLEND);
}
} // namespace platform::detail
