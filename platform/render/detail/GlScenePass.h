#pragma once
// The scene pass of one camera: shadow map, opaque surfaces, blended surfaces and debug lines.
#include "platform/render/DrawList.h"
#include "platform/render/detail/GlProgram.h"
#include "platform/render/detail/GlResources.h"

#include <string>

namespace platform::detail
{
class GlScenePass
{
public:
    explicit GlScenePass(GlResources& resources) : m_res(resources) {}
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    bool Init(std::string& error);
    /// Uploads the camera's instances, draws the shadow map, then clears and fills `scene` with the
    /// opaque batches.
    void DrawOpaque(const CameraView& cam, const DrawList& frame, const GlTarget& scene);
    /// Blended surfaces over the opaque depth; leaves blending on and depth writes off for the
    /// effects drawn after them.
    void DrawTransparent(const CameraView& cam, const DrawList& frame);
    void DrawLines(const CameraView& cam, const DrawList& frame);
    /// Back to the state the next camera starts from.
    void EndCamera();

private:
    void SetMaterial(const Material& mat, bool receive, bool shadows);

    GlResources& m_res;
    GlProgram m_lit, m_depth, m_line;
    GLuint m_lineVao = 0, m_lineVbo = 0;
    GlTarget m_shadow;
};
} // namespace platform::detail
