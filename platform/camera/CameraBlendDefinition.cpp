/*
 * Turns blend progress into the incoming camera's weight, and picks the blend for a change of
 * camera by name, falling back to the caller's default.
 */
#include "platform/camera/CameraBlendDefinition.h"

#include <algorithm>

namespace platform
{
float CameraBlendDefinition::Duration() const { return style == Style::Cut ? 0.0f : std::max(0.0f, time); }

float CameraBlendDefinition::Weight(float t) const
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style)
    {
    case Style::Cut: return 1;
    case Style::EaseInOut: return t * t * (3 - 2 * t);
    // Zero slope at the eased end, unit slope at the other.
    case Style::EaseIn: return t * (1 + t - t * t);
    case Style::EaseOut: return t * t * (2 - t);
    case Style::HardIn: return t * t;
    case Style::HardOut: return 1 - (1 - t) * (1 - t);
    case Style::Linear: return t;
    // An unset curve counts as linear, since calling an empty std::function throws.
    case Style::Custom: return customCurve ? std::clamp(customCurve(t), 0.0f, 1.0f) : t;
    }
    return t;
}

// The result refers into `custom` or to `fallback`, so it lives no longer than they do.
const CameraBlendDefinition& FindBlend(const std::vector<CameraCustomBlend>& custom, const std::string& from,
                                       const std::string& to, const CameraBlendDefinition& fallback)
{
    // A std::string, so that the three pairs below share one type and can form an initializer
    // list.
    const std::string any = CameraCustomBlend::AnyCamera;
    for (const auto& pair : {std::pair{from, to}, std::pair{any, to}, std::pair{from, any}})
        for (const auto& c : custom)
            if (c.from == pair.first && c.to == pair.second) return c.blend;
    return fallback;
}
} // namespace platform
