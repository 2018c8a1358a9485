/*
 * Draws whole frames with OpenGL or OpenGL ES and keeps the GPU copies of meshes, textures and
 * shader programs between frames. Init needs a current context and must succeed before DrawFrame.
 * Each frame starts by deleting the objects of dead ids, then every camera draws into the scene
 * target in turn: shadow map, opaque surfaces, decals, transparent surfaces, particles, lines. The
 * full-screen passes then read that image, the result is scaled into the back target under the 2D
 * canvas and overlay, and the back target is copied to the window. Mesh and texture copies are
 * made at first use and shared across cameras. The drawing methods pass GL state on to one
 * another, so their order and the state each one restores matter.
 */
#include "platform/render/detail/GlBackend.h"

#include "platform/render/Camera.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/FullScreenPass.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/detail/FrameQueues.h"
#include "platform/render/detail/GpuRelease.h"
#include "platform/render/detail/SceneLists.h"
#include "platform/render/detail/Shaders.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

namespace platform::detail
{
namespace
{
// The backend that the free release functions forward to. It is set as the last step of a
// successful Init and cleared by that backend's destructor; while it is null, releases do nothing.
GlBackend* g_live = nullptr;

// Mirrors Z to get from the engine's left-handed space, looking along +Z, to GL's view space,
// looking along -Z. A point 5 units in front of a light gets view z = -5, which glm::ortho
// expects.
const Matrix4 kFlipZ = glm::scale(Matrix4(1), Vector3(1, 1, -1));

// The version directive has to come first in a shader, so Program::Build puts this before both
// bodies. OpenGL ES has no default precision for floats in fragment shaders, nor for shadow
// samplers, so it is given here and the bodies can be shared.
std::string Prelude()
{
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
           "sampler2DShadow;\n";
}

// Returns a shader the caller must delete, or 0 with the driver's message in log. The failed
// shader is already deleted by then.
GLuint Compile(GLenum type, const std::string& source, std::string& log)
{
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The driver may report a length of 0, so at least one character is kept; reading it back
    // through c_str() below cuts the text at its first terminator.
    std::string info(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(s, len, nullptr, info.data());
    log = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(info.c_str());
    glDeleteShader(s);
    return 0;
}

// Clip-space planes of a view-projection matrix, for box culling.
struct Frustum
{
    // Left, right, bottom, top, near and far, with normals pointing inwards. They are not
    // normalised, so the sign of a distance is usable but its size is not.
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m)
    {
        // glm stores columns, so m[c][r] is gathered across c to get the rows. Clip x is dot(r0,
        // p) and clip w is dot(r3, p).
        const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
            r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        // A point is inside when -w <= x, which is dot(r3 + r0, p) >= 0; the other five planes
        // follow the same way. The near plane uses r3 + r2 because GL's clip z starts at -w, not
        // at 0.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    // Tests one corner per plane and may accept a box that lies just outside an edge of the
    // frustum, but does not reject one that is partly inside.
    bool Intersects(const Bounds& b) const
    {
        for (const Vector4& p : planes)
        {
            // Picks the corner farthest along the plane's normal: if even that one is behind, the
            // whole box is. For the plane (1, 0, 0, 1) and a box from x = -3 to -2 it takes -2,
            // and -2 + 1 < 0 rejects the box.
            const Vector3 v(p.x > 0 ? b.max.x : b.min.x, p.y > 0 ? b.max.y : b.min.y,
                            p.z > 0 ? b.max.z : b.min.z);
            if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
        }
        return true;
    }
};

uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Bit n of the mask stands for layer n, so the layer must be 0 to 31. Mask 5 (binary 101) accepts
// layer 2, as 5 >> 2 is 1, and refuses layer 1. The shift is unsigned so that bit 31 works like
// the others.
bool InMask(int mask, const Component& c)
{
    return (static_cast<unsigned>(mask) >> c.gameObject().Layer()) & 1u;
}

// Vertex of the canvas and the overlay, 20 bytes. Init repeats the offsets 0, 8 and 16 as plain
// numbers, so a change here has to be made there too.
struct CanvasVertex
{
    float position[2];
    float uv[2];
    uint8_t color[4];
};

// Debug line vertex, 16 bytes; the attribute offsets 0 and 12 in Init depend on this layout.
struct ColorVertex
{
    float position[3];
    uint8_t color[4];
};

// Particle vertex, 24 bytes; the attribute offsets 0, 12 and 20 in Init depend on this layout.
struct ParticleVertex
{
    float position[3];
    float uv[2];
    uint8_t color[4];
};

CanvasVertex ToCanvas(const Vector2& p, const Vector2& uv, const Color& c)
{
    return {{p.x, p.y}, {uv.x, uv.y}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
}

// The caller owns the returned texture, and rgba must hold w * h * 4 bytes. The texture stays
// bound on the unit that was active.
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

// glUniform calls write to the program in use, so p must be made current before this or either of
// the two setters below.
void SetMatrix(Program& p, const char* name, const Matrix4& m)
{
    glUniformMatrix4fv(p.Loc(name), 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(Program& p, const char* name, const Vector3& v)
{
    glUniform3f(p.Loc(name), v.x, v.y, v.z);
}
void SetColor(Program& p, const char* name, const Color& c)
{
    glUniform4f(p.Loc(name), c.r, c.g, c.b, c.a);
}
} // namespace

// Works by id, not by object, and is a no-op without a live backend, so a mesh may die before the
// renderer starts or after it is gone.
void ReleaseMeshBuffers(uint64_t meshId)
{
    if (g_live) g_live->ReleaseMesh(meshId);
}

void ReleaseTexture(uint64_t textureId)
{
    if (g_live) g_live->ReleaseTexture(textureId);
}

// --- Program ---

Program::~Program()
{
    if (m_id) glDeleteProgram(m_id);
}

// Expects a Program that has not been built yet. m_id is set only after a successful link; on
// failure the shaders and the program are deleted and log says which stage failed.
bool Program::Build(const char* vertexBody, const std::string& fragmentBody, std::string& log)
{
    const std::string prelude = Prelude();
    const GLuint vs = Compile(GL_VERTEX_SHADER, prelude + vertexBody, log);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + fragmentBody, log);
    if (!fs)
    {
        glDeleteShader(vs);
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Once linked, the program no longer needs its shaders. A shader that is still attached would
    // outlive its delete call until the program went, so both are detached first.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string info(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p, len, nullptr, info.data());
        log = "link: " + std::string(info.c_str());
        glDeleteProgram(p);
        return false;
    }
    m_id = p;
    return true;
}

// Asks the driver once per name and remembers the answer, including -1 for a uniform the program
// lacks. glUniform calls ignore location -1, so callers can set such a uniform without a test.
GLint Program::Loc(const char* name)
{
    auto it = m_locations.find(name);
    if (it == m_locations.end()) it = m_locations.emplace(name, glGetUniformLocation(m_id, name)).first;
    return it->second;
}

// --- Life ---

struct GlBackend::DrawItem
{
    // Borrowed from the scene's renderer list; DrawItems live no longer than one DrawCamera call.
    const MeshRenderer* renderer;
    Matrix4 matrix;
    // From the camera to the centre of the world box. Only the transparent list is sorted by it,
    // and casters leave it at 0.
    float distance;
};

struct GlBackend::ShadowSetup
{
    // Stays the identity when there is no shadow, so DrawCamera can still build a frustum from it.
    Matrix4 viewProj{1};
    // World space to shadow-map space, with x, y and depth in 0 to 1 instead of clip space's -1 to
    // 1.
    Matrix4 sample{1};
    // World width of one shadow texel. It stays 0 without a shadow and then adds nothing to the
    // normal bias.
    float texelWorld = 0;
};

GlBackend::GlBackend() = default;

// Lets the backend be destroyed without deleting its GL objects. The destructor's early return
// does not stop the Program destructors from running, and those delete any nonzero id, so each
// program, including those of the full-screen passes, has to be told separately.
void GlBackend::Abandon()
{
    m_abandoned = true;
    for (Program* p : {&m_lit, &m_depth, &m_decal, &m_particle, &m_line, &m_canvas})
        p->Forget();
    for (auto& [id, pp] : m_passPrograms)
        if (pp.program) pp.program->Forget();
}

GlBackend::~GlBackend()
{
    // Another backend may have been initialised in the meantime; its registration must survive
    // this one's destruction.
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
    // These targets do not all have the same parts: the shadow map has no colour image, and a post
    // target may never have been needed. FreeTarget skips what is zero.
    for (Target* t : {&m_scene, &m_post[0], &m_post[1], &m_back, &m_shadow})
        FreeTarget(*t);
    // Its colour image belongs to m_scene and went with it above, so only the framebuffer is
    // deleted here.
    if (m_sceneColorOnly.fbo) glDeleteFramebuffers(1, &m_sceneColorOnly.fbo);
    const GLuint vaos[] = {m_emptyVao, m_particleVao, m_lineVao, m_canvasVao};
    glDeleteVertexArrays(4, vaos);
    const GLuint buffers[] = {m_instanceVbo, m_particleVbo, m_particleIbo, m_lineVbo, m_canvasVbo};
    glDeleteBuffers(5, buffers);
    const GLuint textures[] = {m_white, m_dot};
    glDeleteTextures(2, textures);
}

// Returns false with a message in error when the driver is too old, a built-in shader does not
// build or the shadow framebuffer is incomplete. Such a backend does not become g_live.
bool GlBackend::Init(std::string& error)
{
    // epoxy gives major * 10 + minor: 3.3 is 33, and the message splits it again with / 10 and %
    // 10.
    const int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl() ? version < 33 : version < 30)
    {
        error = std::string("the GPU driver offers ") + (epoxy_is_desktop_gl() ? "OpenGL " : "OpenGL ES ") +
                std::to_string(version / 10) + "." + std::to_string(version % 10) +
                "; OpenGL 3.3 (or OpenGL ES 3.0) is needed";
        return false;
    }
    struct Build
    {
        Program& program;
        const char* vs;
        std::string fs;
        const char* name;
    };
    const Build builds[] = {
        {m_lit, shaders::kLitVertex, shaders::kLitFragment, "lit"},
        {m_depth, shaders::kDepthVertex, shaders::kDepthFragment, "shadow"},
        {m_decal, shaders::kDecalVertex, shaders::kDecalFragment, "decal"},
        {m_particle, shaders::kParticleVertex, shaders::kParticleFragment, "particle"},
        {m_line, shaders::kLineVertex, shaders::kLineFragment, "line"},
        {m_canvas, shaders::kCanvasVertex, shaders::kCanvasFragment, "canvas"},
    };
    for (const Build& b : builds)
    {
        std::string log;
        if (!b.program.Build(b.vs, b.fs, log))
        {
            error = std::string("built-in ") + b.name + " shader: " + log;
            return false;
        }
    }

    glGenVertexArrays(1, &m_emptyVao);
    // Mesh VAOs point their instance attributes here from the start, so an instance read is always in a
    // buffer.
    glGenBuffers(1, &m_instanceVbo);
    const Matrix4 identity(1);
    // One identity matrix, 64 bytes, is enough to give the buffer storage until DrawCamera fills
    // it with the frame's instances.
    Upload(GL_ARRAY_BUFFER, m_instanceVbo, sizeof identity, glm::value_ptr(identity));

    glGenVertexArrays(1, &m_particleVao);
    glBindVertexArray(m_particleVao);
    glGenBuffers(1, &m_particleVbo);
    glGenBuffers(1, &m_particleIbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    // The element buffer binding is part of the VAO's state, so this must happen while
    // m_particleVao is bound. The array buffer binding is not; glVertexAttribPointer records it
    // per attribute. Later uploads reuse the same buffer names, so none of this has to be
    // repeated.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_particleIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    // GL_TRUE turns the bytes into 0 to 1 for the shader: 255 arrives as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(20));

    glGenVertexArrays(1, &m_lineVao);
    glBindVertexArray(m_lineVao);
    glGenBuffers(1, &m_lineVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ColorVertex), reinterpret_cast<void*>(12));

    glGenVertexArrays(1, &m_canvasVao);
    glBindVertexArray(m_canvasVao);
    glGenBuffers(1, &m_canvasVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_canvasVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(CanvasVertex), reinterpret_cast<void*>(16));
    // With no VAO bound, later buffer bindings cannot change m_canvasVao by accident.
    glBindVertexArray(0);

    // Bound where a material, decal, 2D batch or pass property has no texture.
    m_white = MakeTexture(1, 1, {255, 255, 255, 255});
    // Soft round dot: the default particle.
    const int n = 64;
    std::vector<uint8_t> dot(static_cast<size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            // Takes the pixel's centre to the range -1 to 1: x = 0 gives 0.5 / 64 * 2 - 1, about
            // -0.98, and x = 63 gives +0.98, so the dot is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                        dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            // The image's corners lie about 1.39 from the centre. Without the limit 1 - r would be
            // negative there, and its power of 1.5 is not a number.
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // Only alpha changes; the colour stays white. Halfway out, 0.5 to the power 1.5 is
            // 0.354, stored as 90.
            dot[static_cast<size_t>((y * n + x) * 4 + 3)] = ToByte(std::pow(1.0f - r, 1.5f));
        }
    m_dot = MakeTexture(n, n, dot);

    // Shadow map: depth with hardware comparison, so one lookup gives filtered visibility.
    glGenTextures(1, &m_shadow.depth);
    glBindTexture(GL_TEXTURE_2D, m_shadow.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // The lookup passes where the compared depth is not beyond the stored one, that is, where
    // nothing nearer to the light was drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_shadow.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadow.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadow.depth, 0);
    // The framebuffer has no colour image. Leaving a colour buffer selected for drawing or reading
    // can make desktop GL report it as incomplete.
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

    // DrawDecals scales this box by each projector's size.
    m_unitBox = Mesh::Box({1, 1, 1});
    g_live = this;
    Log::Info(std::string("Renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

// --- Resources ---

void GlBackend::Upload(GLenum target, GLuint buffer, size_t bytes, const void* data)
{
    // Leaves the buffer bound. For GL_ELEMENT_ARRAY_BUFFER this also changes the VAO that is
    // bound, so the caller must bind the right VAO first, as DrawParticles does.
    glBindBuffer(target, buffer);
    // Replaces the whole store rather than writing into it, so the driver need not wait for draws
    // that still read the previous contents.
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    m_stats.uploadBytes += static_cast<long long>(bytes);
}

// Builds the buffers when an id is first seen and afterwards returns the cached entry, without
// comparing the mesh's data again. Building one ends with no VAO bound, so callers bind theirs
// after this call.
GlBackend::GpuMesh& GlBackend::MeshBuffers(const Mesh& mesh)
{
    auto found = m_meshes.find(mesh.Id());
    if (found != m_meshes.end()) return found->second;
    // Interleaved, 36 bytes; the attribute pointers below use the offsets 0, 12, 24 and 28.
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
        // Normals and texture coordinates must have an entry for each vertex. Colours may be
        // absent altogether, which means white.
        const Vector3& n = mesh.normals()[i];
        const Color c = mesh.colors().empty() ? Color::White() : mesh.colors()[i];
        const Vector2& uv = mesh.uvs()[i];
        vertices[i] = {{pos[i].x, pos[i].y, pos[i].z},
                       {n.x, n.y, n.z},
                       {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
                       {uv.x, uv.y}};
    }
    GpuMesh g;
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
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(28));
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    // The attributes set from here on read m_instanceVbo, while the four above keep the mesh's own
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    for (GLuint i = 0; i < 4; ++i)
    {
        glEnableVertexAttribArray(4 + i);
        // A matrix takes four attribute slots, one per 16-byte column, so locations 4 to 7 hold
        // the instance's matrix.
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4), reinterpret_cast<void*>(i * 16));
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(4 + i, 1);
    }
    glBindVertexArray(0);
    m_stats.uploadBytes +=
        static_cast<long long>(vertices.size() * sizeof(Vertex) + mesh.indices().size() * 4);
    return m_meshes.emplace(mesh.Id(), g).first->second;
}

// Uploads the texture if its version has changed, brings the sampling state up to date and leaves
// the given unit active. A null texture binds the fallback, whose sampling state is not touched.
void GlBackend::BindTexture(int unit, const Texture* texture, GLuint fallback)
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
        const size_t row = static_cast<size_t>(w) * 4;
        std::vector<uint8_t> flipped(texture->Pixels().size());
        // For a height of 3, row 0 of the copy comes from row 2 of the image, row 1 from row 1 and
        // row 2 from row 0.
        for (int y = 0; y < h; ++y)
            std::copy_n(texture->Pixels().data() + static_cast<size_t>(h - 1 - y) * row, row,
                        flipped.data() + static_cast<size_t>(y) * row);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        m_stats.uploadBytes += static_cast<long long>(flipped.size());
        g.version = texture->Version();
        uploaded = true;
    }
    const int filter = static_cast<int>(texture->filter), wrap = static_cast<int>(texture->wrap);
    // Sampling state is stored in the texture object, so it is sent only after an upload or when
    // one of the settings differs from what was last applied.
    if (uploaded || g.filter != filter || g.wrap != wrap || g.mipmaps != texture->mipmaps)
    {
        // The smaller levels are built from the pixels, so they are needed after an upload or when
        // mipmaps have just been switched on, not when only the filter or wrap mode changes.
        if (texture->mipmaps && (uploaded || !g.mipmaps)) glGenerateMipmap(GL_TEXTURE_2D);
        const bool linear = texture->filter == Texture::Filter::Linear;
        // A mipmap filter on a texture without its smaller levels makes it incomplete, and it
        // would sample as black; hence the plain filters when mipmaps are off.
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

// Runs at the start of DrawFrame, before anything is drawn. An id that was never drawn, or is
// listed twice, is simply not found.
void GlBackend::ReleaseDead()
{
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

// Rebuilds a target only when it does not exist yet or its size differs. withDepth is not
// compared, so a given target must be requested with the same value each time. A rebuild leaves
// the new framebuffer bound and an early return changes no binding, so callers bind what they need
// afterwards. An incomplete framebuffer is only logged.
void GlBackend::EnsureTarget(Target& t, int width, int height, bool withDepth)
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
        // Decals read this depth. A value filtered across a silhouette would be a depth at which
        // there is no surface.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: framebuffer " + std::to_string(width) + "x" + std::to_string(height) +
                   " is incomplete");
}

void GlBackend::FreeTarget(Target& t)
{
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteTextures(1, &t.depth);
    // Clears the names and the size, so nothing is deleted twice and EnsureTarget sees a missing
    // target.
    t = Target{};
}

// Lines pass 0: they count as a draw call but add no triangles.
void GlBackend::CountDraw(long long triangles)
{
    ++m_stats.drawCalls;
    m_stats.triangles += triangles;
}

// --- The frame ---

RenderStats GlBackend::DrawFrame(const FrameInput& in)
{
    // Reset before the first upload or draw, so the returned figures cover this frame only.
    m_stats = {};
    ReleaseDead();
    // Engine meshes wind clockwise (left-handed space); the Z flip to GL's view space keeps screen winding.
    glFrontFace(GL_CW);
    // Clears and blits obey the scissor rectangle, so one left on would restrict them.
    glDisable(GL_SCISSOR_TEST);

    EnsureTarget(m_scene, in.sceneWidth, in.sceneHeight, true);
    if (m_sceneColorOnly.color != m_scene.color)
    {
        // Decals read the scene's depth, so they draw into the colour image alone.
        if (m_sceneColorOnly.fbo) glDeleteFramebuffers(1, &m_sceneColorOnly.fbo);
        glGenFramebuffers(1, &m_sceneColorOnly.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_sceneColorOnly.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_scene.color, 0);
        m_sceneColorOnly.color = m_scene.color;
    }
    EnsureTarget(m_back, in.outputWidth, in.outputHeight, false);

    glBindFramebuffer(GL_FRAMEBUFFER, m_scene.fbo);
    glViewport(0, 0, in.sceneWidth, in.sceneHeight);
    // glClear leaves depth alone while depth writes are off, so they are enabled first.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // Gives a defined black background when there is no camera or none of them clears.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Sorted as a copy, so the scene's own list keeps its order.
    std::vector<Camera*> cameras = in.lists.cameras.Items();
    // Lower depth draws first, so a camera of depth 1 lands over one of depth 0. Equal depths keep
    // their list order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    const auto& lights = in.lists.lights.Items();
    // The first light in the list is the only one used, for shading and for shadows.
    const Light* light = lights.empty() ? nullptr : lights.front();
    for (const Camera* cam : cameras)
        DrawCamera(*cam, light, in);

    // The 3D image, scaled to the window (render scale), under the 2D layer.
    const Target& image = RunPasses(in);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, image.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_back.fbo);
    glBlitFramebuffer(
        0, 0, in.sceneWidth, in.sceneHeight, 0, 0, in.outputWidth, in.outputHeight, GL_COLOR_BUFFER_BIT,
        in.sceneWidth == in.outputWidth && in.sceneHeight == in.outputHeight ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, m_back.fbo);
    glViewport(0, 0, in.outputWidth, in.outputHeight);
    // The cameras and passes leave different state behind; the 2D layer needs plain drawing in
    // submission order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    DrawCanvas(in);
    if (!in.overlay.empty()) DrawOverlay(in);

    // The finished picture goes through m_back instead of straight to the window, which keeps a
    // copy for ReadPixels. The two sizes are equal here, so nothing is filtered.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_back.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, in.outputWidth, in.outputHeight, 0, 0, in.outputWidth, in.outputHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    m_drewFrame = true;
    return m_stats;
}

// Fits an orthographic light view around the part of the camera's view that receives shadows.
// Returns false and leaves out as it was when the shadow distance or far plane ends at or before
// the near plane.
bool GlBackend::FitShadow(const Camera& cam, const Light& light, const FrameInput& in, ShadowSetup& out) const
{
    const float nearD = cam.NearClip();
    const float farD = std::min(cam.FarClip(), in.queues.lighting.shadowDistance);
    if (farD <= nearD) return false;
    // A sphere around the view's slice up to the shadow distance: its size does not change as the
    // camera turns, so with texel-snapped centres shadow edges stay still.
    const float t = std::tan(glm::radians(cam.FieldOfView()) * 0.5f);
    const float aspect = static_cast<float>(in.sceneWidth) / static_cast<float>(in.sceneHeight);
    const float mid = (nearD + farD) * 0.5f;
    // Distance from the slice's middle to its farther corner. With near 0.3, far 60, a 60 degree
    // field of view and 16:9, the far corner is (61.6, 34.6, 29.9) from the middle, a radius of
    // about 76.7.
    float radius = std::max(glm::length(Vector3(farD * t * aspect, farD * t, farD - mid)),
                            glm::length(Vector3(nearD * t * aspect, nearD * t, nearD - mid)));
    // Rounding up to quarter units, here from 76.7 to 76.75, absorbs tiny float differences that
    // would otherwise change the texel size from frame to frame.
    radius = std::ceil(radius * 4.0f) / 4.0f;
    const Matrix4 camPose = cam.transform().RenderMatrix();
    // Column 3 of the pose is the camera's position and column 2 its forward axis.
    const Vector3 centre = Vector3(camPose[3]) + glm::normalize(Vector3(camPose[2])) * mid;

    // The transpose of a rotation is its inverse, so this takes world space to the light's axes
    // and then flips Z for GL.
    const Matrix4 lightRot = kFlipZ * glm::transpose(glm::mat4_cast(light.transform().Rotation()));
    const float texel = 2.0f * radius / static_cast<float>(kShadowSize);
    Vector4 c = lightRot * Vector4(centre, 1);
    // Moves the centre in whole texels, so the map samples the same world positions as the camera
    // moves. With a texel of 0.075, x = 1.00 becomes 13 * 0.075 = 0.975.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float pullBack = radius + 150.0f; // casters between the light and the slice (tall buildings)
    // Puts the centre pullBack in front of the light's view. The sphere then spans depths from 150
    // to 150 + 2 * radius, exactly up to the far plane below, and the first 150 units are left for
    // casters. For radius 76.75 the centre is at 226.75 and the far plane at 303.5.
    const Matrix4 lightView = glm::translate(Matrix4(1), -Vector3(c.x, c.y, c.z + pullBack)) * lightRot;
    const Matrix4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, pullBack + radius);
    out.viewProj = proj * lightView;
    // Maps -1 to 1 onto 0 to 1 on all three axes: -1 * 0.5 + 0.5 = 0.
    const Matrix4 bias = glm::translate(Matrix4(1), Vector3(0.5f)) * glm::scale(Matrix4(1), Vector3(0.5f));
    out.sample = bias * out.viewProj;
    out.texelWorld = texel;
    return true;
}

// Draws count copies whose matrices are already in m_instanceVbo, starting at firstInstance. An
// empty mesh or a count of 0 draws nothing.
void GlBackend::DrawInstanced(const Mesh& mesh, size_t firstInstance, size_t count)
{
    GpuMesh& g = MeshBuffers(mesh);
    if (g.indexCount == 0 || count == 0) return;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    // Moves the start of the instance data by byte offset, because the GL versions accepted by
    // Init have no base-instance draw. Instance 10 starts at byte 640. The pointers are stored in
    // the VAO, so they are set again for each draw.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                              reinterpret_cast<void*>(firstInstance * sizeof(Matrix4) + i * 16));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    CountDraw(static_cast<long long>(g.indexCount / 3) * static_cast<long long>(count));
}

// Shared by the lit, decal and particle programs; p must be in use. Mode 0 means no fog, and 1, 2
// and 3 are linear, exponential and exponential squared.
void GlBackend::SetFog(Program& p, const FrameInput& in, const Vector3& cameraPos)
{
    const LightingSettings& s = in.queues.lighting;
    const int mode = !s.fog                              ? 0
                     : s.fogMode == FogMode::Linear      ? 1
                     : s.fogMode == FogMode::Exponential ? 2
                                                         : 3;
    glUniform1i(p.Loc("u_fogMode"), mode);
    SetVec3(p, "u_fogColor", {s.fogColor.r, s.fogColor.g, s.fogColor.b});
    SetVec3(p, "u_fogParams", {s.fogDensity, s.fogStart, s.fogEnd});
    SetVec3(p, "u_cameraPos", cameraPos);
}

// Draws one camera's view into m_scene. All instance matrices are uploaded once up front, and then
// the layers follow in a fixed order, because decals read the opaque depth and blended surfaces
// must come after what they cover.
void GlBackend::DrawCamera(const Camera& cam, const Light* light, const FrameInput& in)
{
    const Matrix4 view = cam.RenderViewMatrix();
    const Matrix4 viewProj = cam.ProjectionMatrix() * view;
    // Taken from the view matrix, so distances and fog use the same pose as the picture.
    const Vector3 camPos(glm::inverse(view)[3]);
    const Frustum frustum(viewProj);
    const int mask = cam.CullingMask();

    ShadowSetup shadow;
    // FitShadow comes last in the chain, so it runs only for a light that casts visible shadows.
    // If it fails, shadow keeps its defaults.
    const bool shadowOn =
        light && light->shadows && light->shadowStrength > 0 && FitShadow(cam, *light, in, shadow);
    const Frustum lightFrustum(shadow.viewProj);

    std::vector<DrawItem> opaque, transparent, casters;
    for (const MeshRenderer* r : in.lists.renderers.Items())
    {
        if (!r->mesh || !r->material || !InMask(mask, *r)) continue;
        const Matrix4 m = r->transform().RenderMatrix();
        const Bounds box = TransformBounds(r->mesh->bounds(), m);
        if (frustum.Intersects(box))
        {
            // Measured to the centre of the box, so large transparent surfaces that overlap or
            // cross are ordered only approximately.
            const float d = glm::length(box.Center() - camPos);
            (r->material->transparent ? transparent : opaque).push_back({r, m, d});
        }
        // Tested against the light's frustum, not the camera's: an object out of view can still
        // throw its shadow into it.
        if (shadowOn && r->castShadows && !r->material->transparent && lightFrustum.Intersects(box))
            casters.push_back({r, m, 0});
    }
    // Identical mesh and material next to each other: each run is one instanced call.
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem& a, const DrawItem& b)
              {
                  // receiveShadows is part of the key because it is set once per run. Material
                  // addresses give no meaningful order, but the sort only has to bring equal ones
                  // together.
                  const auto ka = std::make_tuple(a.renderer->mesh->Id(), a.renderer->material.get(),
                                                  a.renderer->receiveShadows);
                  const auto kb = std::make_tuple(b.renderer->mesh->Id(), b.renderer->material.get(),
                                                  b.renderer->receiveShadows);
                  return ka < kb;
              });
    // The shadow pass uses no material, so sorting by mesh alone gives longer runs.
    std::sort(casters.begin(), casters.end(),
              [](const DrawItem& a, const DrawItem& b)
              { return a.renderer->mesh->Id() < b.renderer->mesh->Id(); });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    std::vector<Matrix4> instances;
    instances.reserve(opaque.size() + casters.size() + transparent.size() + 1);
    for (const auto* list : {&opaque, &casters, &transparent})
        for (const DrawItem& d : *list)
            instances.push_back(d.matrix);
    // Keeps the upload from being empty, so the buffer that the mesh VAOs point at retains
    // storage.
    if (instances.empty()) instances.emplace_back(1);
    Upload(GL_ARRAY_BUFFER, m_instanceVbo, instances.size() * sizeof(Matrix4), instances.data());
    // Where each list starts in the shared buffer: with 5 opaque items and 3 casters, casters
    // start at 5 and transparent ones at 8.
    const size_t casterBase = opaque.size(), transparentBase = opaque.size() + casters.size();

    // Shadow map.
    if (shadowOn)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_shadow.fbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // Both sides of a surface are drawn into the map, so open or single-sided meshes cast
        // shadows from either direction.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, more so on steep slopes, so that a lit
        // surface does not shadow itself through rounding.
        glPolygonOffset(1.5f, 3.0f);
        m_depth.Use();
        SetMatrix(m_depth, "u_viewProj", shadow.viewProj);
        // Takes one run of equal meshes at a time: for the meshes A, A, B it draws two instances
        // from offset 0 and then one from offset 2.
        for (size_t i = 0; i < casters.size();)
        {
            size_t j = i + 1;
            while (j < casters.size() && casters[j].renderer->mesh == casters[i].renderer->mesh)
                ++j;
            DrawInstanced(*casters[i].renderer->mesh, casterBase + i, j - i);
            i = j;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Opaque surfaces.
    glBindFramebuffer(GL_FRAMEBUFFER, m_scene.fbo);
    glViewport(0, 0, in.sceneWidth, in.sceneHeight);
    glDepthMask(GL_TRUE);
    // DepthOnly keeps the picture of earlier cameras and draws over it. Any other mode clears
    // nothing, so earlier depth still hides this camera's surfaces.
    if (cam.ClearFlags() == Camera::ClearMode::SolidColor)
    {
        const Color c = cam.ClearColor();
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else if (cam.ClearFlags() == Camera::ClearMode::DepthOnly)
        glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    const LightingSettings& lighting = in.queues.lighting;
    m_lit.Use();
    SetMatrix(m_lit, "u_viewProj", viewProj);
    // The direction points towards the light, hence the minus. Without a light it is an arbitrary
    // unit vector and the colour below is zero.
    SetVec3(m_lit, "u_lightDir", light ? -glm::normalize(light->transform().Forward()) : Vector3(0, 1, 0));
    SetVec3(m_lit, "u_lightColor",
            light ? Vector3(light->color.r, light->color.g, light->color.b) * std::max(0.0f, light->intensity)
                  : Vector3(0));
    SetVec3(m_lit, "u_ambient", {lighting.ambient.r, lighting.ambient.g, lighting.ambient.b});
    SetMatrix(m_lit, "u_lightViewProj", shadow.sample);
    glUniform1f(m_lit.Loc("u_shadowStrength"), light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
    // The shadow lookup error grows with the texel's world size, so the bias grows too: a texel of
    // 0.075 adds 0.0525.
    glUniform1f(m_lit.Loc("u_normalBias"),
                (light ? light->shadowNormalBias : 0.0f) + shadow.texelWorld * 0.7f);
    glUniform2f(m_lit.Loc("u_shadowTexel"), 1.0f / kShadowSize, 1.0f / kShadowSize);
    glUniform1i(m_lit.Loc("u_texture"), 0);
    glUniform1i(m_lit.Loc("u_shadowMap"), 1);
    SetFog(m_lit, in, camPos);
    // The shadow map stays on unit 1 throughout, even when this camera has no shadows; u_shadows
    // is then 0. Materials bind their texture on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadow.depth);

    // Sends what differs between runs; m_lit must be in use. Culling is set both ways, because the
    // previous run may have left it either on or off.
    auto setMaterial = [&](const Material& mat, bool receive)
    {
        SetColor(m_lit, "u_color", mat.color);
        SetVec3(m_lit, "u_emission", {mat.emission.r, mat.emission.g, mat.emission.b});
        glUniform1i(m_lit.Loc("u_lit"), mat.lit ? 1 : 0);
        glUniform1i(m_lit.Loc("u_vertexColors"), mat.vertexColors ? 1 : 0);
        glUniform2f(m_lit.Loc("u_uvScale"), mat.textureScale.x, mat.textureScale.y);
        glUniform1i(m_lit.Loc("u_shadows"), shadowOn && receive ? 1 : 0);
        BindTexture(0, mat.texture.get(), m_white);
        if (mat.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
    };
    // The opaque matrices come first in the instance buffer, so the list index i is also the first
    // instance. The conditions for a run must match the sort key above.
    for (size_t i = 0; i < opaque.size();)
    {
        const MeshRenderer& r = *opaque[i].renderer;
        size_t j = i + 1;
        while (j < opaque.size() && opaque[j].renderer->mesh == r.mesh &&
               opaque[j].renderer->material == r.material &&
               opaque[j].renderer->receiveShadows == r.receiveShadows)
            ++j;
        setMaterial(*r.material, r.receiveShadows);
        DrawInstanced(*r.mesh, i, j - i);
        i = j;
    }

    // Comes after the opaque surfaces, whose depth it reads, and before the transparent ones, so
    // decals do not land on those.
    DrawDecals(cam, viewProj, camPos, in);

    // Blended surfaces and particles, far to near, over the opaque depth.
    glEnable(GL_DEPTH_TEST);
    // Blended surfaces are still hidden by opaque ones but write no depth, so they cannot cut
    // holes into what is blended later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!transparent.empty())
    {
        // Decals may have switched the program. Uniform values stay with their program, so the
        // camera, light and fog set for the opaque surfaces still hold.
        m_lit.Use();
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_shadow.depth);
        for (size_t k = 0; k < transparent.size(); ++k)
        {
            const MeshRenderer& r = *transparent[k].renderer;
            setMaterial(*r.material, r.receiveShadows);
            // One call each: grouping equal meshes would break the far-to-near order.
            DrawInstanced(*r.mesh, transparentBase + k, 1);
        }
    }
    DrawParticles(cam, view, viewProj, camPos, in);
    DrawLines(viewProj, in);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Draws each visible projector as a box over the opaque picture. When none is visible it returns
// before touching any GL state; otherwise it puts back the scene framebuffer, the depth test and
// back-face culling.
void GlBackend::DrawDecals(const Camera& cam, const Matrix4& viewProj, const Vector3& cameraPos,
                           const FrameInput& in)
{
    const Frustum frustum(viewProj);
    std::vector<std::pair<const DecalProjector*, Matrix4>> visible;
    for (const DecalProjector* d : in.lists.decals.Items())
    {
        if (!InMask(cam.CullingMask(), *d) || d->fade <= 0) continue;
        // Stretches the unit box to the projector's size in its own space and then places it in
        // the world.
        const Matrix4 model = d->transform().RenderMatrix() * glm::scale(Matrix4(1), d->size);
        if (frustum.Intersects(TransformBounds(m_unitBox->bounds(), model))) visible.emplace_back(d, model);
    }
    if (visible.empty()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, m_sceneColorOnly.fbo);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT); // the box's far side covers its footprint even with the camera inside it
    m_decal.Use();
    SetMatrix(m_decal, "u_viewProj", viewProj);
    SetMatrix(m_decal, "u_invViewProj", glm::inverse(viewProj));
    glUniform2f(m_decal.Loc("u_targetSize"), static_cast<float>(in.sceneWidth),
                static_cast<float>(in.sceneHeight));
    glUniform1i(m_decal.Loc("u_texture"), 0);
    glUniform1i(m_decal.Loc("u_depth"), 2);
    SetFog(m_decal, in, cameraPos);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, m_scene.depth);
    const GpuMesh& box = MeshBuffers(*m_unitBox);
    glBindVertexArray(box.vao);
    for (const auto& [d, model] : visible)
    {
        SetMatrix(m_decal, "u_model", model);
        SetMatrix(m_decal, "u_worldToDecal", glm::inverse(model));
        // The model's Y axis carries the projector's size, so it is brought back to unit length.
        SetVec3(m_decal, "u_decalUp", glm::normalize(Vector3(model[1])));
        Color c = d->color;
        // Fade scales the alpha: 0.8 at a fade of 0.5 gives 0.4. Values above 1 add nothing.
        c.a *= std::clamp(d->fade, 0.0f, 1.0f);
        SetColor(m_decal, "u_color", c);
        BindTexture(0, d->texture.get(), m_white);
        glBindVertexArray(box.vao);
        // A plain draw, although the VAO's instance attributes are still enabled; the box is
        // placed by u_model instead.
        glDrawElements(GL_TRIANGLES, box.indexCount, GL_UNSIGNED_INT, nullptr);
        CountDraw(box.indexCount / 3);
    }
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, m_scene.fbo);
}

// Builds one camera-facing or oriented quad per particle on the CPU, uploads them all together and
// draws one range per system. Expects blending on and depth writes off, as DrawCamera leaves them.
void GlBackend::DrawParticles(const Camera& cam, const Matrix4& view, const Matrix4& viewProj,
                              const Vector3& cameraPos, const FrameInput& in)
{
    std::vector<std::pair<const ParticleSystem*, float>> systems;
    for (const ParticleSystem* ps : in.lists.particles.Items())
        if (ps->ParticleCount() > 0 && InMask(cam.CullingMask(), *ps))
            systems.emplace_back(ps, glm::length(ps->transform().Position() - cameraPos));
    if (systems.empty()) return;
    // Whole systems are ordered by the distance of their origins, so particles of two overlapping
    // systems are not interleaved.
    std::stable_sort(systems.begin(), systems.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });

    // The rows of the view rotation are the camera's axes in world space. The third is negated
    // because GL's view looks along -Z.
    const Vector3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    const Vector3 forward = -Vector3(view[0][2], view[1][2], view[2][2]);
    struct Run
    {
        const ParticleSystem* system;
        // Counted in quads of the shared vertex buffer; the draw below turns them into indices, so
        // quad 10 starts at index 60, byte 240.
        size_t firstQuad, quads;
    };
    std::vector<Run> runs;
    std::vector<ParticleVertex> vertices;
    std::vector<uint32_t> order;
    for (const auto& [ps, dist] : systems)
    {
        const Matrix4 m = ps->transform().RenderMatrix();
        const bool local = ps->simulationSpace == ParticleSystem::SimulationSpace::Local;
        // One size factor for square particles, the mean of the three axis scales: (2, 2, 5) gives
        // 3.
        const float scale =
            (glm::length(Vector3(m[0])) + glm::length(Vector3(m[1])) + glm::length(Vector3(m[2]))) / 3.0f;
        // The axes are normalised so that the scale does not leak into the rotation.
        const Quaternion systemRot = glm::quat_cast(glm::mat3(
            glm::normalize(Vector3(m[0])), glm::normalize(Vector3(m[1])), glm::normalize(Vector3(m[2]))));
        const auto& particles = ps->Particles();
        // World positions are worked out once, since both the sort and the corners need them.
        // Particles not simulated in local space already have them.
        std::vector<Vector3> world(particles.size());
        for (size_t i = 0; i < particles.size(); ++i)
            world[i] = local ? Vector3(m * Vector4(particles[i].position, 1)) : particles[i].position;
        order.resize(particles.size());
        std::iota(order.begin(), order.end(), 0u);
        // Additive blending gives the same sum in whatever order the particles are drawn, so the
        // sort is saved. Otherwise they go far to near, by depth along the view direction.
        if (!ps->additive)
            std::sort(order.begin(), order.end(),
                      [&](uint32_t a, uint32_t b) {
                          return glm::dot(world[a] - cameraPos, forward) >
                                 glm::dot(world[b] - cameraPos, forward);
                      });
        // Recorded before this system's vertices are added, so the current quad count is its first
        // quad.
        runs.push_back({ps, vertices.size() / 4, particles.size()});
        for (uint32_t i : order)
        {
            const ParticleSystem::Particle& p = particles[i];
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            // endSize is a factor on the start size, reached at the end of life. With start size
            // 2, endSize 0.5 and t = 0.5 the half-width is 0.5 * 2 * 0.75 = 0.75, times the
            // system's scale.
            const float half = 0.5f * p.startSize * (1.0f + (ps->endSize - 1.0f) * t) * scale;
            const Color& e = ps->endColor;
            // endColor is a factor per channel as well: a start alpha of 0.8 with an end factor of
            // 0 is 0.4 at half life.
            const Color c{p.startColor.r * (1 + (e.r - 1) * t), p.startColor.g * (1 + (e.g - 1) * t),
                          p.startColor.b * (1 + (e.b - 1) * t), p.startColor.a * (1 + (e.a - 1) * t)};
            Vector3 ax, ay;
            if (p.oriented || ps->alignment == ParticleSystem::Alignment::World)
            {
                // A locally simulated particle turns with its system; otherwise its rotation is
                // already in world space.
                const Quaternion q = local ? systemRot * p.rotation3D : p.rotation3D;
                ax = q * Vector3(1, 0, 0);
                ay = q * Vector3(0, 1, 0);
            }
            else
            {
                // Turns the quad within the camera's plane: at 90 degrees its x axis is the
                // camera's up and its y axis the camera's left.
                const float a = glm::radians(p.rotation), ca = std::cos(a), sa = std::sin(a);
                ax = right * ca + up * sa;
                ay = up * ca - right * sa;
            }
            ax *= half;
            ay *= half;
            const uint8_t col[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
            // Goes around the quad from bottom left, in step with uvs. The index pattern below
            // relies on this order for its two triangles.
            const Vector3 corners[4] = {world[i] - ax - ay, world[i] + ax - ay, world[i] + ax + ay,
                                        world[i] - ax + ay};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k)
                vertices.push_back({{corners[k].x, corners[k].y, corners[k].z},
                                    {uvs[k][0], uvs[k][1]},
                                    {col[0], col[1], col[2], col[3]}});
        }
    }

    // Bound before the index upload, because that binding is stored in whichever VAO is current.
    glBindVertexArray(m_particleVao);
    const size_t quads = vertices.size() / 4;
    if (quads > m_particleQuadCapacity)
    {
        // The index pattern is the same for all quads, so the buffer is rebuilt only to grow, at
        // least doubling: 120 quads with room for 100 makes room for 200. Fewer quads later use
        // its front part.
        m_particleQuadCapacity = std::max(quads, m_particleQuadCapacity * 2);
        std::vector<uint32_t> indices(m_particleQuadCapacity * 6);
        for (uint32_t q = 0; q < m_particleQuadCapacity; ++q)
        {
            const uint32_t b = q * 4;
            // Two triangles sharing a diagonal; quad 1 gives 4, 5, 6 and 4, 6, 7.
            const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy_n(quad, 6, indices.data() + static_cast<size_t>(q) * 6);
        }
        Upload(GL_ELEMENT_ARRAY_BUFFER, m_particleIbo, indices.size() * sizeof(uint32_t), indices.data());
    }
    Upload(GL_ARRAY_BUFFER, m_particleVbo, vertices.size() * sizeof(ParticleVertex), vertices.data());

    // Oriented particles can be seen from behind.
    glDisable(GL_CULL_FACE);
    m_particle.Use();
    SetMatrix(m_particle, "u_viewProj", viewProj);
    glUniform1i(m_particle.Loc("u_texture"), 0);
    SetFog(m_particle, in, cameraPos);
    for (const Run& run : runs)
    {
        const bool additive = run.system->additive;
        // Additive keeps the full background and adds to it; otherwise the background is dimmed by
        // the particle's alpha.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(m_particle.Loc("u_additive"), additive ? 1 : 0);
        BindTexture(0, run.system->texture.get(), m_dot);
        glBindVertexArray(m_particleVao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.firstQuad * 6 * sizeof(uint32_t)));
        CountDraw(static_cast<long long>(run.quads) * 2);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
}

// Depth-tested lines go first in one shared buffer and the rest behind them, so two draws are
// enough. Blending must already be on.
void GlBackend::DrawLines(const Matrix4& viewProj, const FrameInput& in)
{
    const auto& lines = in.queues.lines;
    if (lines.empty()) return;
    std::vector<ColorVertex> vertices;
    vertices.reserve(lines.size() * 2);
    // Counts vertices, not lines. With 3 tested and 2 untested lines it ends at 6 of 10, and the
    // draws cover 0 to 5 and 6 to 9.
    size_t tested = 0;
    for (bool depth : {true, false})
        for (const DebugLine& l : lines)
        {
            if (l.depthTest != depth) continue;
            const uint8_t c[4] = {ToByte(l.color.r), ToByte(l.color.g), ToByte(l.color.b), ToByte(l.color.a)};
            vertices.push_back({{l.from.x, l.from.y, l.from.z}, {c[0], c[1], c[2], c[3]}});
            vertices.push_back({{l.to.x, l.to.y, l.to.z}, {c[0], c[1], c[2], c[3]}});
            if (depth) tested += 2;
        }
    glBindVertexArray(m_lineVao);
    Upload(GL_ARRAY_BUFFER, m_lineVbo, vertices.size() * sizeof(ColorVertex), vertices.data());
    m_line.Use();
    SetMatrix(m_line, "u_viewProj", viewProj);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (tested > 0)
    {
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(tested));
        CountDraw(0);
    }
    if (vertices.size() > tested)
    {
        glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_LINES, static_cast<GLint>(tested), static_cast<GLsizei>(vertices.size() - tested));
        CountDraw(0);
        glEnable(GL_DEPTH_TEST);
    }
}

// Runs the enabled passes in order, each reading the previous one's picture, and returns the
// target that holds the last result. That is m_scene itself when no pass draws.
const GlBackend::Target& GlBackend::RunPasses(const FrameInput& in)
{
    const Target* source = &m_scene;
    int written = 0;
    std::unordered_set<uint64_t> live;
    for (const auto& pass : in.passes)
    {
        if (!pass) continue;
        // Disabled passes count as live too, so switching one off and on does not compile it
        // again.
        live.insert(pass->Id());
        if (!pass->enabled) continue;
        PassProgram& pp = m_passPrograms[pass->Id()];
        // A pass is built when first needed, from its source at that moment. A failure is
        // remembered, so it is reported once and not tried again each frame.
        if (!pp.program && !pp.failed)
        {
            pp.program = std::make_unique<Program>();
            std::string log;
            if (!pp.program->Build(shaders::kFullScreenVertex,
                                   std::string(shaders::kPassHeader) + pass->Source(), log))
            {
                pp.failed = true;
                pp.program.reset();
                pass->SetError(log);
                Log::Error("Full-screen pass '" + pass->Name() + "' does not build, skipping it: " + log);
            }
        }
        if (pp.failed) continue;
        // Alternates between the two targets, since a pass must not write the image it reads:
        // scene to 0, 0 to 1, 1 to 0. Only passes that draw advance the count.
        Target& target = m_post[written++ % 2];
        EnsureTarget(target, in.sceneWidth, in.sceneHeight, false);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(0, 0, in.sceneWidth, in.sceneHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        Program& p = *pp.program;
        p.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source->color);
        glUniform1i(p.Loc("_MainTex"), 0);
        glUniform2f(p.Loc("_MainTexSize"), static_cast<float>(in.sceneWidth),
                    static_cast<float>(in.sceneHeight));
        glUniform1f(p.Loc("_Time"), in.time);
        // Unit 0 holds the source picture, so the pass's own textures start at 1.
        int unit = 1;
        for (const FullScreenPass::Property& prop : pass->Properties())
        {
            const GLint loc = p.Loc(prop.name.c_str());
            // The shader does not use this property; skipping it here also avoids taking a texture
            // unit for it.
            if (loc < 0) continue;
            switch (prop.kind)
            {
            case FullScreenPass::Property::Kind::Float:
                glUniform1f(loc, prop.value.x);
                break;
            case FullScreenPass::Property::Kind::Vector:
                glUniform4f(loc, prop.value.x, prop.value.y, prop.value.z, prop.value.w);
                break;
            case FullScreenPass::Property::Kind::Texture:
                BindTexture(unit, prop.texture.get(), m_white);
                glUniform1i(loc, unit++);
                break;
            }
        }
        // The three vertices have no attributes, but a core profile refuses to draw without a VAO
        // bound.
        glBindVertexArray(m_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        CountDraw(1);
        source = &target;
    }
    // Drops the programs of passes that are no longer in the list, and the failure marks with
    // them.
    std::erase_if(m_passPrograms, [&](const auto& entry) { return !live.contains(entry.first); });
    return *source;
}

// Draws the queued 2D batches in submission order over the 3D picture. Positions are in screen
// units; u_screen gives the shader the size they refer to.
void GlBackend::DrawCanvas(const FrameInput& in)
{
    const FrameQueues& q = in.queues;
    if (q.batches2D.empty()) return;
    std::vector<CanvasVertex> vertices;
    vertices.reserve(q.vertices2D.size());
    for (const Vertex2D& v : q.vertices2D)
        vertices.push_back(ToCanvas(v.position, v.uv, v.color));
    glBindVertexArray(m_canvasVao);
    Upload(GL_ARRAY_BUFFER, m_canvasVbo, vertices.size() * sizeof(CanvasVertex), vertices.data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_canvas.Use();
    glUniform2f(m_canvas.Loc("u_screen"), static_cast<float>(in.screenWidth),
                static_cast<float>(in.screenHeight));
    glUniform1i(m_canvas.Loc("u_texture"), 0);
    // The scissor rectangle is in target pixels, so clips are scaled: a screen 1280 wide on an
    // output of 2560 gives 2, and a clip from x = 10 to 110 becomes 20 to 220.
    const float sx = static_cast<float>(in.outputWidth) / static_cast<float>(in.screenWidth);
    const float sy = static_cast<float>(in.outputHeight) / static_cast<float>(in.screenHeight);
    for (const Batch2D& b : q.batches2D)
    {
        if (b.clip)
        {
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards, so pixels that the clip covers only in part are kept. GL counts
            // scissor rows from the bottom, and the clip's y is used in the same sense.
            const GLint x0 = static_cast<GLint>(std::floor(b.clip->x * sx)),
                        y0 = static_cast<GLint>(std::floor(b.clip->y * sy));
            const GLint x1 = static_cast<GLint>(std::ceil(b.clip->XMax() * sx)),
                        y1 = static_cast<GLint>(std::ceil(b.clip->YMax() * sy));
            // An inverted clip becomes an empty one; GL rejects negative sizes and would keep the
            // previous rectangle.
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        }
        else
            glDisable(GL_SCISSOR_TEST);
        BindTexture(0, b.texture.get(), m_white);
        glBindVertexArray(m_canvasVao);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        CountDraw(b.count / 3);
    }
    // The copy to the window in DrawFrame would be cut by a scissor rectangle left on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

void GlBackend::DrawOverlay(const FrameInput& in)
{
    // stb_easy_font takes a non-const char pointer, so it gets a copy.
    std::string text = in.overlay;
    // The font writes 64 bytes per quad, so this holds 1024 quads; text beyond that is left out.
    std::vector<char> quads(static_cast<size_t>(64 * 1024));
    unsigned char white[4] = {255, 255, 255, 255};
    const int count =
        stb_easy_font_print(0, 0, text.data(), white, quads.data(), static_cast<int>(quads.size()));
    // Whole-number scales keep the pixel font sharp: a height of 1080 gives 3, 720 gives 2, and
    // anything below 360 stays at 1.
    const float s = std::max(1.0f, std::floor(static_cast<float>(in.outputHeight) / 360.0f));
    const float margin = 6, h = static_cast<float>(in.outputHeight);
    const float w = static_cast<float>(stb_easy_font_width(text.data())),
                th = static_cast<float>(stb_easy_font_height(text.data()));
    // Bottom-left corner, clear of the game's own top-left HUD; the font's y runs down.
    auto at = [&](float x, float y) { return Vector2(margin + x * s, margin + (th + 2 - y) * s); };

    std::vector<CanvasVertex> vertices;
    const Color back{0, 0, 0, 0.6f};
    // A dark panel reaching 3 font units past the text at the left, right and top and 2 below. It
    // comes first in the buffer, so the letters are drawn over it.
    const Vector2 b0 = at(-3, th + 2), b1 = at(w + 3, -3);
    for (const Vector2& p : {b0, Vector2(b1.x, b0.y), b1, b0, b1, Vector2(b0.x, b1.y)})
        vertices.push_back(ToCanvas(p, {0, 0}, back));
    // Matches the 16-byte vertex that stb_easy_font writes: three floats and four colour bytes.
    struct EasyVertex
    {
        float x, y, z;
        unsigned char c[4];
    };
    const auto* ev = reinterpret_cast<const EasyVertex*>(quads.data());
    // The font gives four corners per quad, which become two triangles here.
    for (int q = 0; q < count; ++q)
        for (int k : {0, 1, 2, 0, 2, 3})
        {
            const EasyVertex& v = ev[q * 4 + k];
            vertices.push_back(ToCanvas(at(v.x, v.y), {0, 0}, Color::White()));
        }
    glBindVertexArray(m_canvasVao);
    Upload(GL_ARRAY_BUFFER, m_canvasVbo, vertices.size() * sizeof(CanvasVertex), vertices.data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_canvas.Use();
    // Overlay positions are in output pixels, unlike the canvas, which uses screen units.
    glUniform2f(m_canvas.Loc("u_screen"), static_cast<float>(in.outputWidth), h);
    glUniform1i(m_canvas.Loc("u_texture"), 0);
    BindTexture(0, nullptr, m_white);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    CountDraw(static_cast<long long>(vertices.size() / 3));
    glDisable(GL_BLEND);
}

// Gives the last drawn frame with the top row first, including the 2D layer and the overlay.
// Returns false before the first frame, leaving the arguments as they were.
bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const
{
    if (!m_drewFrame || !m_back.fbo) return false;
    width = m_back.width;
    height = m_back.height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_back.fbo);
    // Rows are read without padding, to match the size of raw.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top; images top to bottom.
    rgba.resize(raw.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
    // Blending leaves varying alpha in the target; the saved image should be opaque.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}
} // namespace platform::detail
