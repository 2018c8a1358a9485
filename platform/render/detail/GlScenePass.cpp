/*
 * Draws one camera's view: a shadow map, opaque batches, blended batches and lines, with matrices
 * streamed through the shared GlResources. Init must succeed first; then the calls for a camera
 * run DrawOpaque, DrawTransparent, DrawLines, EndCamera. The order matters because DrawOpaque
 * uploads the instances and sets the per-camera uniforms of the lit program that DrawTransparent
 * reuses, and DrawLines relies on the blending DrawTransparent leaves on. EndCamera puts depth
 * writes, blending and culling back.
 */
#include "platform/render/detail/GlScenePass.h"

#include "platform/render/Material.h"
#include "platform/render/detail/DrawListBuilder.h"
#include "platform/render/detail/Shaders.h"

#include <algorithm>

namespace platform::detail
{
namespace
{
constexpr int kShadowSize = DrawListBuilder::kShadowSize;
} // namespace

// Reads m_res, so the resources must outlive this pass.
GlScenePass::~GlScenePass()
{
    if (m_res.Abandoned())
    {
        // The programs are destroyed after this body runs; forgetting their ids keeps those
        // destructors from calling GL.
        for (GlProgram* p : {&m_lit, &m_depth, &m_line})
            p->Forget();
        return;
    }
    m_res.FreeTarget(m_shadow);
    glDeleteVertexArrays(1, &m_lineVao);
    glDeleteBuffers(1, &m_lineVbo);
}

bool GlScenePass::Init(std::string& error)
{
    // Holds a reference, so building through the table fills the member programs themselves.
    struct Build
    {
        GlProgram& program;
        const char* vs;
        const char* fs;
        const char* name;
    };
    const Build builds[] = {
        {m_lit, shaders::kLitVertex, shaders::kLitFragment, "lit"},
        {m_depth, shaders::kDepthVertex, shaders::kDepthFragment, "shadow"},
        {m_line, shaders::kLineVertex, shaders::kLineFragment, "line"},
    };
    for (const Build& b : builds)
    {
        std::string log;
        if (!b.program.Build(b.vs, b.fs, log))
        {
            // The log already names its stage, so a message reads like "built-in shadow shader:
            // vertex shader: ...". The first failure ends Init.
            error = std::string("built-in ") + b.name + " shader: " + log;
            return false;
        }
    }

    glGenVertexArrays(1, &m_lineVao);
    glBindVertexArray(m_lineVao);
    glGenBuffers(1, &m_lineVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    // The colour is four bytes straight after the three position floats, hence offset 12;
    // LineVertex has to keep that layout.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LineVertex), reinterpret_cast<void*>(12));
    glBindVertexArray(0);

    // Shadow map: depth with hardware comparison, so one lookup gives filtered visibility.
    glGenTextures(1, &m_shadow.depth);
    glBindTexture(GL_TEXTURE_2D, m_shadow.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup compares a reference depth with the stored one and passes when it is less or equal.
    // Linear filtering then blends the neighbouring results instead of the depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_shadow.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadow.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadow.depth, 0);
    // There is no colour attachment, so drawing to and reading from colour are both turned off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        error = "the shadow-map framebuffer is incomplete";
        return false;
    }
    m_shadow.width = m_shadow.height = kShadowSize;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Writes uniforms without selecting the program, so m_lit must already be in use. Each setting is
// written for each batch, because uniforms and culling would otherwise carry over from the
// previous material.
void GlScenePass::SetMaterial(const Material& mat, bool receive, bool shadows)
{
    m_lit.SetColor("u_color", mat.color);
    m_lit.SetVec3("u_emission", {mat.emission.r, mat.emission.g, mat.emission.b});
    glUniform1i(m_lit.Loc("u_lit"), mat.lit ? 1 : 0);
    glUniform1i(m_lit.Loc("u_fog"), mat.fog ? 1 : 0);
    glUniform2f(m_lit.Loc("u_windowSize"), mat.windowSize.x, mat.windowSize.y);
    glUniform1i(m_lit.Loc("u_vertexColors"), mat.vertexColors ? 1 : 0);
    glUniform2f(m_lit.Loc("u_uvScale"), mat.textureScale.x, mat.textureScale.y);
    // Shadows need both the camera's shadow map and a batch that receives them.
    glUniform1i(m_lit.Loc("u_shadows"), shadows && receive ? 1 : 0);
    // Leaves unit 0 active, so the shadow map on unit 1 stays bound through the batches.
    m_res.BindTexture(0, mat.texture.get(), m_res.White());
    if (mat.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void GlScenePass::DrawOpaque(const CameraView& cam, const DrawList& frame, const GlTarget& scene)
{
    // Both matrix buffers are filled before the shadow pass, since casters and surfaces read from
    // the same ones. Without a still list, the still buffer keeps what it had.
    if (frame.stillInstances) m_res.UploadStill(*frame.stillInstances, frame.stillVersion);
    // Keeps one matrix in the buffer, so the vertex arrays that point at it have something to
    // read.
    if (cam.instances.empty())
    {
        const Matrix4 identity(1);
        m_res.Upload(GL_ARRAY_BUFFER, m_res.InstanceBuffer(), sizeof identity, &identity);
    }
    else
        m_res.Upload(GL_ARRAY_BUFFER, m_res.InstanceBuffer(), cam.instances.size() * sizeof(Matrix4),
                     cam.instances.data());

    if (cam.shadows)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_shadow.fbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        // glClear respects the depth mask, so writes must be on or the old depths would stay.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // With culling off, back faces cast too, which lets open or single-sided meshes throw
        // shadows from either side.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths away from the light, so a lit surface does not shadow itself
        // through rounding.
        glPolygonOffset(1.5f, 3.0f);
        m_depth.Use();
        m_depth.SetMatrix("u_viewProj", cam.shadow.viewProj);
        for (const DrawBatch& b : cam.casters)
            m_res.DrawInstanced(*b.mesh, b.firstInstance, b.count, b.still);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    // The shadow pass may have left its own viewport, so the scene's is set each time.
    glViewport(0, 0, frame.sceneWidth, frame.sceneHeight);
    glDepthMask(GL_TRUE);
    // SolidColor clears colour and depth, and DepthOnly keeps the colour already in the target.
    // Another mode clears nothing here.
    if (cam.clear == Camera::ClearMode::SolidColor)
    {
        glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else if (cam.clear == Camera::ClearMode::DepthOnly)
        glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    const SceneLighting& l = frame.lighting;
    m_lit.Use();
    m_lit.SetMatrix("u_viewProj", cam.viewProj);
    m_lit.SetVec3("u_lightDir", l.toLight);
    m_lit.SetVec3("u_lightColor", l.lightColor);
    m_lit.SetVec3("u_ambient", l.ambient);
    m_lit.SetMatrix("u_lightViewProj", cam.shadow.sample);
    glUniform1f(m_lit.Loc("u_shadowStrength"), l.shadowStrength);
    // The bias grows with the size of a shadow texel in the world: a base of 0.02 and a texel of
    // 0.05 give 0.02 + 0.035 = 0.055.
    glUniform1f(m_lit.Loc("u_normalBias"), l.shadowNormalBias + cam.shadow.texelWorld * 0.7f);
    glUniform2f(m_lit.Loc("u_shadowTexel"), 1.0f / kShadowSize, 1.0f / kShadowSize);
    glUniform1i(m_lit.Loc("u_texture"), 0);
    glUniform1i(m_lit.Loc("u_shadowMap"), 1);
    SetFog(m_lit, l, cam.position);
    // Bound even when the camera has no shadows, so the comparison sampler has a matching depth
    // texture; u_shadows then turns its use off.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadow.depth);
    for (const DrawBatch& b : cam.opaque)
    {
        SetMaterial(*b.material, b.receiveShadows, cam.shadows);
        m_res.DrawInstanced(*b.mesh, b.firstInstance, b.count, b.still);
    }
}

void GlScenePass::DrawTransparent(const CameraView& cam, const DrawList& /*frame*/)
{
    // Set before the empty check, because the effects drawn later rely on this state even when
    // there are no blended batches.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (cam.transparent.empty()) return;
    // Camera, light and fog uniforms are still in the program from DrawOpaque; only the
    // per-material ones change here.
    m_lit.Use();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadow.depth);
    // Blending depends on order and depth writes are off, so the batches are drawn exactly in the
    // order of the list.
    for (const DrawBatch& b : cam.transparent)
    {
        SetMaterial(*b.material, b.receiveShadows, cam.shadows);
        m_res.DrawInstanced(*b.mesh, b.firstInstance, b.count, b.still);
    }
}

void GlScenePass::DrawLines(const CameraView& cam, const DrawList& frame)
{
    if (frame.lines.empty()) return;
    glBindVertexArray(m_lineVao);
    // A second camera in the frame sends nothing here, because the bytes match the last upload.
    m_res.Upload(GL_ARRAY_BUFFER, m_lineVbo, frame.lines.size() * sizeof(LineVertex), frame.lines.data());
    m_line.Use();
    m_line.SetMatrix("u_viewProj", cam.viewProj);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth-tested lines come first in the list. With 10 vertices of which 6 are tested, the first
    // call draws 3 lines and the second draws 2 without the depth test. The split must be even, as
    // GL_LINES reads vertices in pairs.
    const auto tested = static_cast<GLsizei>(frame.depthTestedLineVertices);
    if (tested > 0)
    {
        glDrawArrays(GL_LINES, 0, tested);
        m_res.CountDraw(0);
    }
    const auto total = static_cast<GLsizei>(frame.lines.size());
    if (total > tested)
    {
        glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_LINES, tested, total - tested);
        m_res.CountDraw(0);
        glEnable(GL_DEPTH_TEST);
    }
}

void GlScenePass::EndCamera()
{
    // Without this, the depth clear of the next camera would have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}
} // namespace platform::detail
