#pragma once
// A post-processing pass over the finished 3D image: a fragment shader plus named uniform values.
#include "platform/render/Texture.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
/// The renderer runs its chain of passes in order (Renderer::AddPass) after every camera has drawn and
/// before the 2D layer; each pass reads the previous result.
///
/// `fragmentSource` is GLSL ES 3.0 (it also builds as GLSL 3.30) without a #version line: declare your
/// uniforms and write main(). These are declared for you:
///   in vec2 uv;                   // [0, 1] across the image, (0, 0) bottom-left
///   out vec4 fragColor;
///   uniform sampler2D _MainTex;   // the image so far
///   uniform vec2 _MainTexSize;    // its size in pixels
///   uniform float _Time;          // unscaled seconds since start
/// Values set here reach the uniform of the same name: floats (float), vectors and colours (vec4),
/// textures (sampler2D). A shader that fails to build is logged once and the pass is skipped.
class FullScreenPass
{
public:
    struct Property
    {
        enum class Kind
        {
            Float,
            Vector,
            Texture
        };
        std::string name;
        Kind kind = Kind::Float;
        Vector4 value{0};
        std::shared_ptr<Texture> texture;
    };

    static std::shared_ptr<FullScreenPass> Create(std::string name, std::string fragmentSource);
    FullScreenPass(std::string name, std::string fragmentSource);
    FullScreenPass(const FullScreenPass&) = delete;
    FullScreenPass& operator=(const FullScreenPass&) = delete;

    /// A disabled pass stays in the chain and is skipped.
    bool enabled = true;
    /// Raised on drawn frames for every pass in the chain, enabled or not, just before the chain runs:
    /// the last moment to set its values or switch it (never raised headless).
    Signal<> beforeDraw;

    const std::string& Name() const { return m_name; }
    const std::string& Source() const { return m_source; }

    // --- Uniform values ---
    void SetFloat(const std::string& name, float value);
    void SetVector(const std::string& name, const Vector4& value);
    void SetColor(const std::string& name, const Color& value)
    {
        SetVector(name, {value.r, value.g, value.b, value.a});
    }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    bool HasProperty(const std::string& name) const { return Find(name) != nullptr; }
    /// `fallback` when the name was never set (or holds another kind).
    float GetFloat(const std::string& name, float fallback = 0) const;
    Vector4 GetVector(const std::string& name, const Vector4& fallback = Vector4(0)) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    const std::vector<Property>& Properties() const { return m_properties; }

    /// The shader's build log once it failed; empty otherwise.
    const std::string& Error() const { return m_error; }
    /// Called by the renderer when building the shader failed.
    void SetError(std::string log) { m_error = std::move(log); }

    uint64_t Id() const { return m_id; }

private:
    Property& Slot(const std::string& name, Property::Kind kind);
    const Property* Find(const std::string& name) const;

    std::string m_name;
    std::string m_source;
    std::vector<Property> m_properties;
    std::string m_error;
    uint64_t m_id;
};
} // namespace platform
