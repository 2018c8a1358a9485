#pragma once
// A linked GL program with cached uniform locations.
#include "platform/runtime/Math.h"

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace platform::detail
{
class GlProgram
{
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    /// Compiles and links behind the context's #version line; false with the log on failure.
    bool Build(const char* vertexBody, const std::string& fragmentBody, std::string& log);
    void Use() const { glUseProgram(m_id); }
    GLint Loc(const char* name);
    /// Drops the program without GL calls (the context is gone).
    void Forget() { m_id = 0; }

    void SetMatrix(const char* name, const Matrix4& m);
    void SetVec3(const char* name, const Vector3& v);
    void SetColor(const char* name, const Color& c);

private:
    GLuint m_id = 0;
    std::unordered_map<std::string, GLint> m_locations;
};
} // namespace platform::detail
