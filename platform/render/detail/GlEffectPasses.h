#pragma once
// Effects drawn into a camera's scene image: decals projected on the opaque depth, then particles.
#include "platform/render/DrawList.h"
#include "platform/render/detail/GlProgram.h"
#include "platform/render/detail/GlResources.h"

#include <string>

namespace platform::detail
{
class GlEffectPasses
{
public:
    explicit GlEffectPasses(GlResources& resources) : m_res(resources) {}
    ~GlEffectPasses();
    GlEffectPasses(const GlEffectPasses&) = delete;
    GlEffectPasses& operator=(const GlEffectPasses&) = delete;

    bool Init(std::string& error);
    /// Draws into `colorOnly` (the scene's colour image without its depth, which the decals read from
    /// `scene`), then binds `scene` again.
    void DrawDecals(const CameraView& cam, const DrawList& frame, const GlTarget& scene, GLuint colorOnly);
    /// Expects blending on and depth writes off.
    void DrawParticles(const CameraView& cam, const DrawList& frame);

private:
    GlResources& m_res;
    GlProgram m_decal, m_particle;
    GLuint m_particleVao = 0, m_particleVbo = 0, m_particleIbo = 0;
    size_t m_particleQuadCapacity = 0;
};
} // namespace platform::detail
