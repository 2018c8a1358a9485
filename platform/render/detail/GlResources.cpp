/*
 * Creates GPU copies of meshes and textures on first use, keeps them by id, and draws instanced
 * batches from two matrix buffers, one streamed and one for still instances. Init makes the shared
 * objects and registers this instance as the target for releases. Ids released on the CPU side
 * wait in lists until BeginFrame deletes their GL objects. Matrices must be uploaded before
 * DrawInstanced reads them, and the upload and draw methods add to the figures that BeginFrame
 * zeroes. Once Abandon has been called, the destructor makes no GL calls.
 */
#include "platform/render/detail/GlResources.h"

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/detail/GpuRelease.h"
#include "platform/runtime/Log.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace platform::detail
{
namespace
{
// The resources of the live context; meshes and textures freed on the CPU side report here.
GlResources* g_live = nullptr;

// Clamps before scaling, so out-of-range colours saturate instead of wrapping. lround rounds
// halves up here: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

GLuint MakeTexture(int w, int h, const std::vector<uint8_t>& rgba)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}
} // namespace

void ReleaseMeshBuffers(uint64_t meshId)
{
    // Just queues the id; the GL objects go in the next BeginFrame. With no live resources there
    // is nothing to free, and the call does nothing.
    if (g_live) g_live->ReleaseMesh(meshId);
}

void ReleaseTexture(uint64_t textureId)
{
    if (g_live) g_live->ReleaseTexture(textureId);
}

void SetFog(GlProgram& p, const SceneLighting& s, const Vector3& cameraPos)
{
    // Fog switched off wins over the mode: 0 is off, 1 linear, 2 exponential, and 3 takes the
    // remaining case. The numbers are a contract with the shaders that read u_fogMode. The program
    // must be in use, since uniforms go to the current one.
    const int mode = !s.fog                              ? 0
                     : s.fogMode == FogMode::Linear      ? 1
                     : s.fogMode == FogMode::Exponential ? 2
                                                         : 3;
    glUniform1i(p.Loc("u_fogMode"), mode);
    p.SetVec3("u_fogColor", s.fogColor);
    p.SetVec3("u_fogParams", {s.fogDensity, s.fogStart, s.fogEnd});
    p.SetVec3("u_cameraPos", cameraPos);
}

GlResources::GlResources() = default;

GlResources::~GlResources()
{
    // Cleared before anything else, so a mesh or texture released during or after teardown is not
    // queued on a dying object. The comparison leaves another instance's registration alone.
    if (g_live == this) g_live = nullptr;
    if (m_abandoned) return;
    for (auto& [id, m] : m_meshes)
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : m_textures)
        glDeleteTextures(1, &t.id);
    // GL ignores the name 0 in delete calls, so these also work when Init never ran.
    glDeleteVertexArrays(1, &m_emptyVao);
    glDeleteBuffers(1, &m_instanceVbo);
    glDeleteBuffers(1, &m_stillVbo);
    const GLuint textures[] = {m_white, m_dot};
    glDeleteTextures(2, textures);
}

bool GlResources::Init(std::string& /*error*/)
{
    glGenVertexArrays(1, &m_emptyVao);
    // Mesh VAOs point their instance attributes here from the start, so an instance read is always in a
    // buffer.
    glGenBuffers(1, &m_instanceVbo);
    // Gets no storage here; UploadStill gives it some, and has to run before a draw that reads
    // still instances.
    glGenBuffers(1, &m_stillVbo);
    const Matrix4 identity(1);
    Upload(GL_ARRAY_BUFFER, m_instanceVbo, sizeof identity, glm::value_ptr(identity));

    m_white = MakeTexture(1, 1, {255, 255, 255, 255});
    // Soft round dot: the default particle.
    const int n = 64;
    std::vector<uint8_t> dot(static_cast<size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            // Maps pixel centres to -1..1 across the image: x = 0 gives 0.5 / 64 * 2 - 1, about
            // -0.984, and x = 63 gives about 0.984, so the dot is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                        dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            // Capped at 1 because the corners lie at about 1.39, and pow of a negative base with
            // exponent 1.5 is not a number. The corners thus get alpha 0, while the four middle
            // pixels, at r of about 0.022, get 247.
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            dot[static_cast<size_t>((y * n + x) * 4 + 3)] = ToByte(std::pow(1.0f - r, 1.5f));
        }
    m_dot = MakeTexture(n, n, dot);
    m_unitBox = Mesh::Box({1, 1, 1});
    // From here on, releases reach this object; the instance initialised last is the one that
    // receives them.
    g_live = this;
    return true;
}

void GlResources::BeginFrame()
{
    m_stats = {};
    // An id without a GPU copy, such as a mesh that was not drawn, is skipped. A duplicate id is
    // harmless too, as its second lookup finds nothing.
    for (uint64_t id : m_deadMeshes)
        if (auto it = m_meshes.find(id); it != m_meshes.end())
        {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            m_meshes.erase(it);
        }
    for (uint64_t id : m_deadTextures)
        if (auto it = m_textures.find(id); it != m_textures.end())
        {
            glDeleteTextures(1, &it->second.id);
            m_textures.erase(it);
        }
    m_deadMeshes.clear();
    m_deadTextures.clear();
}

void GlResources::CountDraw(long long triangles)
{
    ++m_stats.drawCalls;
    m_stats.triangles += triangles;
}

// Compares the new bytes with a CPU copy of what the buffer received last. Writes to such a buffer
// must therefore all come through here, or the copy no longer matches and a needed upload could be
// skipped. The buffer is left bound to `target` even when nothing is sent.
void GlResources::Upload(GLenum target, GLuint buffer, size_t bytes, const void* data)
{
    glBindBuffer(target, buffer);
    std::vector<unsigned char>& held = m_lastUpload[buffer];
    const auto* p = static_cast<const unsigned char*>(data);
    size_t sent = bytes;
    if (held.size() == bytes)
    {
        // Same layout as last time: send the span that differs, or nothing.
        const auto first = std::mismatch(held.begin(), held.end(), p).first;
        if (first == held.end()) return;
        const size_t from = static_cast<size_t>(first - held.begin());
        // Trims the equal tail, leaving the half-open range from..to. If one 64-byte matrix out of
        // 100 changes throughout, starting at byte 640, the range is 640..704 and 64 of 6400 bytes
        // are sent. A span of 3200 bytes or more there sends the whole buffer.
        size_t to = bytes;
        while (to > from && held[to - 1] == p[to - 1]) --to;
        sent = to - from;
        std::copy(p + from, p + to, held.begin() + static_cast<std::ptrdiff_t>(from));
        // A buffer mostly rewritten is replaced whole, so the driver need not wait for last frame's draws.
        if (sent * 2 < bytes)
            glBufferSubData(target, static_cast<GLintptr>(from), static_cast<GLsizeiptr>(sent), p + from);
        else
        {
            sent = bytes;
            glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
        }
    }
    else
    {
        // A first upload or a changed size needs new storage, so nothing is compared.
        held.assign(p, p + bytes);
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    }
    m_stats.uploadBytes += static_cast<long long>(sent);
    m_stats.streamedBytes += static_cast<long long>(sent);
}

// The version alone decides: matrices changed under the same version are not sent. The initial
// m_stillVersion is the largest 64-bit value, so a counter starting low gets its first upload.
// These bytes count as uploaded but not as streamed.
void GlResources::UploadStill(const std::vector<Matrix4>& matrices, uint64_t version)
{
    if (version == m_stillVersion) return;
    m_stillVersion = version;
    glBindBuffer(GL_ARRAY_BUFFER, m_stillVbo);
    // Never empty, so an attribute pointed here always reads inside the buffer.
    const Matrix4 identity(1);
    const size_t bytes = std::max<size_t>(1, matrices.size()) * sizeof(Matrix4);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), matrices.empty() ? &identity : matrices.data(),
                 GL_STATIC_DRAW);
    m_stats.uploadBytes += static_cast<long long>(bytes);
}

// Builds the vertex array on the first request for a mesh id and returns that copy afterwards, so
// later edits under the same id are not picked up. The reference survives further insertions, but
// not the BeginFrame that erases a released mesh.
GlMesh& GlResources::MeshBuffers(const Mesh& mesh)
{
    auto found = m_meshes.find(mesh.Id());
    if (found != m_meshes.end()) return found->second;
    // Interleaved layout of 36 bytes with no padding: position at 0, normal at 12, colour at 24
    // and uv at 28. The attribute pointers below repeat these offsets by hand, so both must change
    // together.
    struct Vertex
    {
        float position[3];
        float normal[3];
        uint8_t color[4];
        float uv[2];
    };
    const auto& pos = mesh.vertices();
    std::vector<Vertex> vertices(pos.size());
    for (size_t i = 0; i < pos.size(); ++i)
    {
        // Normals and uvs must have an entry for each vertex; colours may be empty, which means
        // white.
        const Vector3& n = mesh.normals()[i];
        const Color c = mesh.colors().empty() ? Color::White() : mesh.colors()[i];
        const Vector2& uv = mesh.uvs()[i];
        vertices[i] = {{pos[i].x, pos[i].y, pos[i].z},
                       {n.x, n.y, n.z},
                       {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
                       {uv.x, uv.y}};
    }
    GlMesh g;
    g.indexCount = static_cast<GLsizei>(mesh.indices().size());
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0..255 back to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(28));
    glGenBuffers(1, &g.ibo);
    // The vertex array records this binding, so it has to be made while the array is bound; draws
    // then need no index buffer of their own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    // A matrix attribute takes four locations, here 4 to 7, with one 16-byte column in each. The
    // divisor of 1 moves to the next matrix per instance instead of per vertex.
    for (GLuint i = 0; i < 4; ++i)
    {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4), reinterpret_cast<void*>(i * 16));
        glVertexAttribDivisor(4 + i, 1);
    }
    glBindVertexArray(0);
    m_stats.uploadBytes +=
        static_cast<long long>(vertices.size() * sizeof(Vertex) + mesh.indices().size() * 4);
    return m_meshes.emplace(mesh.Id(), g).first->second;
}

// Uploads pixels when the version differs, then sets sampling parameters when they changed. The
// unit stays active and the texture stays bound on return. A null texture binds the fallback and
// touches no cached state.
void GlResources::BindTexture(int unit, const Texture* texture, GLuint fallback)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (!texture)
    {
        glBindTexture(GL_TEXTURE_2D, fallback);
        return;
    }
    GpuTexture& g = m_textures[texture->Id()];
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    bool uploaded = false;
    if (g.version != texture->Version())
    {
        // Bottom row first, so texture coordinate (0, 0) is the image's bottom-left corner.
        const int w = texture->Width(), h = texture->Height();
        Texture::Block block{0, 0, w, h};
        // A partial update needs storage from an earlier upload, which a version of 0 rules out.
        // Otherwise the block stays the whole image and the storage is created anew.
        const bool partial = g.version != 0 && texture->ChangedSince(g.version, block);
        const size_t row = static_cast<size_t>(block.width) * 4;
        std::vector<uint8_t> flipped(row * static_cast<size_t>(block.height));
        // Copies the block's rows from its last to its first. With h = 100 and a block at y = 10
        // of height 20, the first row copied is source row 29, and the sub-image offset below is
        // 100 - 10 - 20 = 70, where that row belongs once the image is flipped.
        for (int y = 0; y < block.height; ++y)
            std::copy_n(texture->Pixels().data() +
                            (static_cast<size_t>(block.y + block.height - 1 - y) * static_cast<size_t>(w) +
                             static_cast<size_t>(block.x)) *
                                4,
                        row, flipped.data() + static_cast<size_t>(y) * row);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (partial)
        {
            // An empty block sends nothing, yet the version below still advances, so the same
            // check is not repeated on the next bind.
            if (!flipped.empty())
                glTexSubImage2D(GL_TEXTURE_2D, 0, block.x, h - block.y - block.height, block.width, block.height,
                                GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        }
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        m_stats.uploadBytes += static_cast<long long>(flipped.size());
        // Only the first upload is a one-time cost; every change after it is paid when it happens.
        if (g.version != 0) m_stats.streamedBytes += static_cast<long long>(flipped.size());
        g.version = texture->Version();
        uploaded = true;
    }
    const int filter = static_cast<int>(texture->filter), wrap = static_cast<int>(texture->wrap);
    // Sampling settings can change without new pixels, so they are compared separately. The
    // initial filter and wrap of -1 match no ordinary setting.
    if (uploaded || g.filter != filter || g.wrap != wrap || g.mipmaps != texture->mipmaps)
    {
        // New pixels make the old mip levels stale, and turning mipmaps on needs levels that were
        // not built before. Turning them off just selects a filter that reads the base level.
        if (texture->mipmaps && (uploaded || !g.mipmaps)) glGenerateMipmap(GL_TEXTURE_2D);
        const bool linear = texture->filter == Texture::Filter::Linear;
        const GLint minFilter = texture->mipmaps
                                    ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                    : (linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        const GLint w = texture->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        g.filter = filter;
        g.wrap = wrap;
        g.mipmaps = texture->mipmaps;
    }
}

// Draws a run of matrices that Upload or UploadStill has already placed in the chosen buffer. An
// empty mesh or a zero count draws nothing and is not counted.
void GlResources::DrawInstanced(const Mesh& mesh, size_t firstInstance, size_t count, bool still)
{
    GlMesh& g = MeshBuffers(mesh);
    if (g.indexCount == 0 || count == 0) return;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, still ? m_stillVbo : m_instanceVbo);
    // The draw call used has no first-instance argument, so the attribute pointers carry the
    // offset: instance 10, column 2 starts at 10 * 64 + 32 = 672. They are set anew per draw
    // because the vertex array remembers the previous batch's buffer and offset.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                              reinterpret_cast<void*>(firstInstance * sizeof(Matrix4) + i * 16));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    // For example, 36 indices drawn 100 times count as one draw call and 1200 triangles.
    CountDraw(static_cast<long long>(g.indexCount / 3) * static_cast<long long>(count));
}

// Keeps a target whose size already matches and rebuilds it otherwise, losing its contents.
// withDepth has an effect only when the target is built, so callers should pass the same value for
// a given target. A rebuild leaves the new framebuffer bound; an early return binds nothing.
void GlResources::EnsureTarget(GlTarget& t, int width, int height, bool withDepth)
{
    if (t.fbo && t.width == width && t.height == height) return;
    FreeTarget(t);
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth)
    {
        glGenTextures(1, &t.depth);
        glBindTexture(GL_TEXTURE_2D, t.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    }
    // An incomplete framebuffer is logged but kept, so the same size is not rebuilt and logged
    // again on the next call.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: framebuffer " + std::to_string(width) + "x" + std::to_string(height) +
                   " is incomplete");
}

void GlResources::FreeTarget(GlTarget& t)
{
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteTextures(1, &t.depth);
    // Resetting the names makes a second call harmless and forces EnsureTarget to build afresh.
    t = GlTarget{};
}
} // namespace platform::detail
