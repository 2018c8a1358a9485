/*
 * Turns a pair of shader bodies into a linked GL program and sets its uniforms by name. Build puts
 * the prelude before both bodies, compiles and links them, and stores the program id only once
 * linking has succeeded. The uniform setters find their location through Loc and write to
 * whichever program is current, so Use must come before them.
 */
#include "platform/render/detail/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace platform::detail
{
namespace
{
std::string Prelude()
{
    // GLSL wants #version ahead of other code, so it goes in front of the body. The ES branch adds
    // precisions because ES fragment shaders have no default for float or sampler2DShadow.
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
           "sampler2DShadow;\n";
}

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
    // The reported length may be 0; one zero byte still leaves a valid, empty C string.
    std::string info(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(s, len, nullptr, info.data());
    log = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(info.c_str());
    glDeleteShader(s);
    return 0;
}
} // namespace

GlProgram::~GlProgram()
{
    if (m_id) glDeleteProgram(m_id);
}

bool GlProgram::Build(const char* vertexBody, const std::string& fragmentBody, std::string& log)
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
    // A linked program keeps its own code, so the shaders can go whether or not the link worked.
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

GLint GlProgram::Loc(const char* name)
{
    auto it = m_locations.find(name);
    // A name the program lacks is cached as -1, a location glUniform calls ignore.
    if (it == m_locations.end()) it = m_locations.emplace(name, glGetUniformLocation(m_id, name)).first;
    return it->second;
}

void GlProgram::SetMatrix(const char* name, const Matrix4& m)
{
    glUniformMatrix4fv(Loc(name), 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::SetVec3(const char* name, const Vector3& v)
{
    glUniform3f(Loc(name), v.x, v.y, v.z);
}

void GlProgram::SetColor(const char* name, const Color& c)
{
    glUniform4f(Loc(name), c.r, c.g, c.b, c.a);
}
} // namespace platform::detail
