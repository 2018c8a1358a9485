/*
 * Declares a GL back end that takes a frame as one FrameInput and returns its counters. Meshes,
 * textures and full-screen pass programs sit in maps keyed by 64-bit ids, and the two release
 * calls only queue such ids, so they touch no GL state when they arrive. Program holds one GL
 * program together with the uniform locations looked up in it. Both classes refuse copying,
 * because a copy would carry the same GL object names as its source.
 */
#pragma once
// Everything that talks to OpenGL: GPU copies of meshes and textures, render targets, the frame itself.
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform
{
class Camera;
class Light;
class Mesh;
class Texture;
class FullScreenPass;
} // namespace platform

namespace platform::detail
{
struct SceneLists;
struct FrameQueues;

// Lists, queues and passes are held by reference, so the objects behind them must outlive the
// DrawFrame call that receives this. The three sizes are independent: a 960x540 3D image can go
// with a 1920x1080 framebuffer.
struct FrameInput
{
    const SceneLists& lists;
    const FrameQueues& queues;
    const std::vector<std::shared_ptr<FullScreenPass>>& passes;
    int screenWidth, screenHeight; // the screen game code sees
    int sceneWidth, sceneHeight;   // the 3D image
    int outputWidth, outputHeight; // the window's framebuffer
    float time;
    std::string overlay; // empty: no overlay
};

class Program
{
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    /// Compiles and links; false with the log on failure.
    bool Build(const char* vertexBody, const std::string& fragmentBody, std::string& log);
    // With m_id at 0, as after Forget, this leaves no program current.
    void Use() const { glUseProgram(m_id); }
    GLint Loc(const char* name);
    /// Drops the program without GL calls (the context is gone).
    void Forget() { m_id = 0; }

private:
    GLuint m_id = 0;
    // Locations belong to one linked program, so the entries mean nothing for another m_id. GL
    // reports -1 for a name that is not an active uniform.
    std::unordered_map<std::string, GLint> m_locations;
};

class GlBackend
{
public:
    GlBackend();
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    bool Init(std::string& error);
    RenderStats DrawFrame(const FrameInput& in);
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    /// The context is gone: destruction then makes no GL calls.
    void Abandon();

    // Appends without a lock or a check for duplicates, so calls must not overlap with each other
    // or with code that reads the list.
    void ReleaseMesh(uint64_t id) { m_deadMeshes.push_back(id); }
    void ReleaseTexture(uint64_t id) { m_deadTextures.push_back(id); }

private:
    struct Target
    {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct GpuMesh
    {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    // A fresh entry has id 0, GL's default texture, and -1 for filter and wrap, which keeps
    // "nothing applied yet" distinct from a setting of 0.
    struct GpuTexture
    {
        GLuint id = 0;
        uint64_t version = 0;
        int filter = -1, wrap = -1;
        bool mipmaps = false;
    };
    // A null program alone cannot tell a pass that was not built yet from one that did not build;
    // the flag separates the two.
    struct PassProgram
    {
        std::unique_ptr<Program> program;
        bool failed = false;
    };
    struct DrawItem;
    struct ShadowSetup;

    // Resources
    GpuMesh& MeshBuffers(const Mesh& mesh);
    void BindTexture(int unit, const Texture* texture, GLuint fallback);
    void ReleaseDead();
    void EnsureTarget(Target& t, int width, int height, bool withDepth);
    void FreeTarget(Target& t);
    void Upload(GLenum target, GLuint buffer, size_t bytes, const void* data);

    // Frame steps
    void DrawCamera(const Camera& cam, const Light* light, const FrameInput& in);
    bool FitShadow(const Camera& cam, const Light& light, const FrameInput& in, ShadowSetup& out) const;
    void DrawInstanced(const Mesh& mesh, size_t firstInstance, size_t count);
    void SetFog(Program& p, const FrameInput& in, const Vector3& cameraPos);
    void DrawDecals(const Camera& cam, const Matrix4& viewProj, const Vector3& cameraPos,
                    const FrameInput& in);
    void DrawParticles(const Camera& cam, const Matrix4& view, const Matrix4& viewProj,
                       const Vector3& cameraPos, const FrameInput& in);
    void DrawLines(const Matrix4& viewProj, const FrameInput& in);
    /// The target holding the image after the last pass (the scene's own without passes).
    const Target& RunPasses(const FrameInput& in);
    void DrawCanvas(const FrameInput& in);
    void DrawOverlay(const FrameInput& in);
    void CountDraw(long long triangles);

    Program m_lit, m_depth, m_decal, m_particle, m_line, m_canvas;
    GLuint m_emptyVao = 0;
    GLuint m_instanceVbo = 0;
    GLuint m_particleVao = 0, m_particleVbo = 0, m_particleIbo = 0;
    size_t m_particleQuadCapacity = 0;
    GLuint m_lineVao = 0, m_lineVbo = 0;
    GLuint m_canvasVao = 0, m_canvasVbo = 0;
    GLuint m_white = 0, m_dot = 0;
    std::shared_ptr<Mesh> m_unitBox;
    // The m_post pair exists because GL leaves sampling the image being drawn into undefined: a
    // chain of passes needs one target to read and another to write.
    Target m_scene, m_sceneColorOnly, m_post[2], m_back, m_shadow;
    static constexpr int kShadowSize = 2048;

    std::unordered_map<uint64_t, GpuMesh> m_meshes;
    std::unordered_map<uint64_t, GpuTexture> m_textures;
    std::unordered_map<uint64_t, PassProgram> m_passPrograms;
    // These hold the ids used as map keys, not GL names, so an id whose object was not uploaded
    // can be queued too.
    std::vector<uint64_t> m_deadMeshes, m_deadTextures;
    RenderStats m_stats;
    bool m_drewFrame = false;
    // Targets, buffers and vertex arrays are bare integers here, with no destructor of their own,
    // so the back end itself must know at destruction whether the context still exists.
    bool m_abandoned = false;
};
} // namespace platform::detail
