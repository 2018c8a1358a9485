/*
 * Holds a pass's shader source and its named uniform values. Setters go through Slot, which finds
 * or appends the entry and stamps its kind; getters go through Find and return a fallback when the
 * name is absent or holds another kind.
 */
#include "platform/render/FullScreenPass.h"

#include <atomic>

namespace platform
{
namespace
{
// Atomic, so passes created on different threads still get distinct ids.
std::atomic<uint64_t> g_nextPassId{1};
}

std::shared_ptr<FullScreenPass> FullScreenPass::Create(std::string name, std::string fragmentSource)
{
    return std::make_shared<FullScreenPass>(std::move(name), std::move(fragmentSource));
}

FullScreenPass::FullScreenPass(std::string name, std::string fragmentSource)
    : m_name(std::move(name)), m_source(std::move(fragmentSource)), m_id(g_nextPassId++)
{
}

// The returned reference points into m_properties and may dangle after the next push_back, so the
// setters use it at once.
FullScreenPass::Property& FullScreenPass::Slot(const std::string& name, Property::Kind kind)
{
    for (Property& p : m_properties)
        if (p.name == name)
        {
            // A name has one entry whatever its kind: after SetFloat and then SetVector on the
            // same name, GetFloat returns its fallback.
            p.kind = kind;
            return p;
        }
    m_properties.push_back({name, kind, Vector4(0), nullptr});
    return m_properties.back();
}

const FullScreenPass::Property* FullScreenPass::Find(const std::string& name) const
{
    for (const Property& p : m_properties)
        if (p.name == name) return &p;
    return nullptr;
}

void FullScreenPass::SetFloat(const std::string& name, float value)
{
    Property& p = Slot(name, Property::Kind::Float);
    p.value = Vector4(value, 0, 0, 0);
    // Releases a texture left by an earlier SetTexture on this name, which would otherwise be kept
    // alive.
    p.texture.reset();
}

void FullScreenPass::SetVector(const std::string& name, const Vector4& value)
{
    Property& p = Slot(name, Property::Kind::Vector);
    p.value = value;
    p.texture.reset();
}

void FullScreenPass::SetTexture(const std::string& name, std::shared_ptr<Texture> texture)
{
    Slot(name, Property::Kind::Texture).texture = std::move(texture);
}

float FullScreenPass::GetFloat(const std::string& name, float fallback) const
{
    const Property* p = Find(name);
    return p && p->kind == Property::Kind::Float ? p->value.x : fallback;
}

Vector4 FullScreenPass::GetVector(const std::string& name, const Vector4& fallback) const
{
    const Property* p = Find(name);
    return p && p->kind == Property::Kind::Vector ? p->value : fallback;
}

std::shared_ptr<Texture> FullScreenPass::GetTexture(const std::string& name) const
{
    const Property* p = Find(name);
    return p && p->kind == Property::Kind::Texture ? p->texture : nullptr;
}
} // namespace platform
