/*
 * Draws decals as instances of one shared box that sample the scene's depth, and particles as
 * ready-made quads of four vertices, grouped into runs. Init must succeed first, as it builds both
 * programs and the particle vertex array. An empty list returns at once without touching GL state.
 * Otherwise each method ends by setting fixed values for the next pass, not by restoring what it
 * found.
 */
#include "platform/render/detail/GlEffectPasses.h"

#include "platform/render/detail/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace platform::detail
{
GlEffectPasses::~GlEffectPasses()
{
    if (m_res.Abandoned())
    {
        m_decal.Forget();
        m_particle.Forget();
        return;
    }
    glDeleteVertexArrays(1, &m_particleVao);
    // Deleting a vertex array does not delete the buffers it refers to, so they go separately.
    const GLuint buffers[] = {m_particleVbo, m_particleIbo};
    glDeleteBuffers(2, buffers);
}

bool GlEffectPasses::Init(std::string& error)
{
    std::string log;
    if (!m_decal.Build(shaders::kDecalVertex, shaders::kDecalFragment, log))
    {
        error = "built-in decal shader: " + log;
        return false;
    }
    if (!m_particle.Build(shaders::kParticleVertex, shaders::kParticleFragment, log))
    {
        error = "built-in particle shader: " + log;
        return false;
    }
    glGenVertexArrays(1, &m_particleVao);
    glBindVertexArray(m_particleVao);
    glGenBuffers(1, &m_particleVbo);
    glGenBuffers(1, &m_particleIbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_particleIbo);
    glEnableVertexAttribArray(0);
    // The offsets must match ParticleVertex: three floats fill bytes 0 to 11, two floats 12 to 19,
    // and four normalised bytes 20 to 23.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(20));
    glBindVertexArray(0);
    return true;
}

void GlEffectPasses::DrawDecals(const CameraView& cam, const DrawList& frame, const GlTarget& scene,
                                GLuint colorOnly)
{
    if (cam.decals.empty()) return;
    // The depth texture is sampled below, and GL leaves sampling undefined for a texture attached
    // to the framebuffer being drawn.
    glBindFramebuffer(GL_FRAMEBUFFER, colorOnly);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT); // the box's far side covers its footprint even with the camera inside it
    m_decal.Use();
    m_decal.SetMatrix("u_viewProj", cam.viewProj);
    // Maps clip space back to world space. One inverse serves all of this camera's decals.
    m_decal.SetMatrix("u_invViewProj", glm::inverse(cam.viewProj));
    glUniform2f(m_decal.Loc("u_targetSize"), static_cast<float>(frame.sceneWidth),
                static_cast<float>(frame.sceneHeight));
    glUniform1i(m_decal.Loc("u_texture"), 0);
    glUniform1i(m_decal.Loc("u_depth"), 2);
    SetFog(m_decal, frame.lighting, cam.position);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, scene.depth);
    const GlMesh& box = m_res.MeshBuffers(m_res.UnitBox());
    glBindVertexArray(box.vao);
    for (const DecalDraw& d : cam.decals)
    {
        m_decal.SetMatrix("u_model", d.model);
        // Takes world positions into the box's own space. The model matrix must be invertible, so
        // a decal scaled to zero on an axis has no valid result here.
        m_decal.SetMatrix("u_worldToDecal", glm::inverse(d.model));
        // Column 1 is the box's local Y axis in world space, with the Y scale as its length: (0,
        // 2, 0) becomes (0, 1, 0).
        m_decal.SetVec3("u_decalUp", glm::normalize(Vector3(d.model[1])));
        m_decal.SetColor("u_color", d.color);
        m_res.BindTexture(0, d.texture, m_res.White());
        glBindVertexArray(box.vao);
        glDrawElements(GL_TRIANGLES, box.indexCount, GL_UNSIGNED_INT, nullptr);
        m_res.CountDraw(box.indexCount / 3);
    }
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Brings the depth attachment back for the draws that follow.
    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
}

void GlEffectPasses::DrawParticles(const CameraView& cam, const DrawList& frame)
{
    if (cam.particles.empty()) return;
    // Must precede the index upload: the GL_ELEMENT_ARRAY_BUFFER binding belongs to the bound
    // vertex array, and another mesh's array could otherwise be changed.
    glBindVertexArray(m_particleVao);
    const size_t quads = cam.particleVertices.size() / 4;
    // The index pattern does not depend on the particles, so it is rebuilt only when there are
    // more quads than ever before. Doubling keeps rebuilds rare: from a capacity of 100, a need
    // for 120 gives 200 and a need for 500 gives 500.
    if (quads > m_particleQuadCapacity)
    {
        m_particleQuadCapacity = std::max(quads, m_particleQuadCapacity * 2);
        std::vector<uint32_t> indices(m_particleQuadCapacity * 6);
        for (uint32_t q = 0; q < m_particleQuadCapacity; ++q)
        {
            const uint32_t b = q * 4;
            // Splits the quad along the diagonal from corner 0 to corner 2, so the vertices must
            // run around its edge. Quad 1 gives 4, 5, 6, 4, 6, 7.
            const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy_n(quad, 6, indices.data() + static_cast<size_t>(q) * 6);
        }
        m_res.Upload(GL_ELEMENT_ARRAY_BUFFER, m_particleIbo, indices.size() * sizeof(uint32_t), indices.data());
    }
    m_res.Upload(GL_ARRAY_BUFFER, m_particleVbo, cam.particleVertices.size() * sizeof(ParticleVertex),
                 cam.particleVertices.data());

    glDisable(GL_CULL_FACE);
    m_particle.Use();
    m_particle.SetMatrix("u_viewProj", cam.viewProj);
    glUniform1i(m_particle.Loc("u_texture"), 0);
    SetFog(m_particle, frame.lighting, cam.position);
    for (const ParticleRun& run : cam.particles)
    {
        // Additive runs keep the full background. Source 0.4 at alpha 0.5 over 0.5 gives 0.2 + 0.5
        // = 0.7, against 0.2 + 0.25 = 0.45 with ordinary blending.
        glBlendFunc(GL_SRC_ALPHA, run.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(m_particle.Loc("u_additive"), run.additive ? 1 : 0);
        m_res.BindTexture(0, run.texture, m_res.Dot());
        glBindVertexArray(m_particleVao);
        // The last argument is a byte offset into the index buffer: firstQuad 10 starts at 10 * 6
        // * 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(run.firstQuad) * 6 * sizeof(uint32_t)));
        m_res.CountDraw(static_cast<long long>(run.quads) * 2);
    }
    // The last run may have been additive, so ordinary alpha blending is set again; blending
    // itself stays on.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
}
} // namespace platform::detail
