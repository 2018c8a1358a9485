#pragma once
// GPU copies of meshes and textures, render targets, the shared instance buffer and the frame's figures.
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/detail/GlProgram.h"

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::detail
{
struct GlTarget
{
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

struct GlMesh
{
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

class GlResources
{
public:
    GlResources();
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    /// The shared objects; false with the reason when the driver refuses one.
    bool Init(std::string& error);
    /// The context is gone: nothing made here (or by the passes) calls GL from now on.
    void Abandon() { m_abandoned = true; }
    bool Abandoned() const { return m_abandoned; }

    // --- Per frame ---
    /// Zeroes the figures and frees GPU copies of meshes and textures released since the last frame.
    void BeginFrame();
    const RenderStats& Stats() const { return m_stats; }
    void CountDraw(long long triangles);
    /// Streams `bytes` into `buffer` (counted as uploaded and streamed), unless the buffer already
    /// holds exactly these bytes.
    void Upload(GLenum target, GLuint buffer, size_t bytes, const void* data);
    /// Sends the still instances when `version` differs from the one the GPU holds.
    void UploadStill(const std::vector<Matrix4>& matrices, uint64_t version);

    // --- Meshes, textures, targets ---
    GlMesh& MeshBuffers(const Mesh& mesh);
    /// Binds `texture` (uploaded when its pixels changed) or `fallback` to a texture unit.
    void BindTexture(int unit, const Texture* texture, GLuint fallback);
    /// Instanced draw of `count` matrices from the streamed instance buffer, or from the still one,
    /// starting at `firstInstance`.
    void DrawInstanced(const Mesh& mesh, size_t firstInstance, size_t count, bool still);
    void EnsureTarget(GlTarget& t, int width, int height, bool withDepth);
    void FreeTarget(GlTarget& t);

    void ReleaseMesh(uint64_t id) { m_deadMeshes.push_back(id); }
    void ReleaseTexture(uint64_t id) { m_deadTextures.push_back(id); }

    GLuint InstanceBuffer() const { return m_instanceVbo; }
    GLuint EmptyVao() const { return m_emptyVao; }
    GLuint White() const { return m_white; }
    GLuint Dot() const { return m_dot; }
    /// Unit cube, centred (decal volumes).
    const Mesh& UnitBox() const { return *m_unitBox; }

private:
    struct GpuTexture
    {
        GLuint id = 0;
        uint64_t version = 0;
        int filter = -1, wrap = -1;
        bool mipmaps = false;
    };

    GLuint m_emptyVao = 0;
    GLuint m_instanceVbo = 0;
    GLuint m_stillVbo = 0;
    uint64_t m_stillVersion = ~0ull;
    std::unordered_map<GLuint, std::vector<unsigned char>> m_lastUpload; // what each stream holds
    GLuint m_white = 0, m_dot = 0;
    std::shared_ptr<Mesh> m_unitBox;
    std::unordered_map<uint64_t, GlMesh> m_meshes;
    std::unordered_map<uint64_t, GpuTexture> m_textures;
    std::vector<uint64_t> m_deadMeshes, m_deadTextures;
    RenderStats m_stats;
    bool m_abandoned = false;
};

/// Sets the fog uniforms every scene program shares.
void SetFog(GlProgram& p, const SceneLighting& lighting, const Vector3& cameraPos);
} // namespace platform::detail
