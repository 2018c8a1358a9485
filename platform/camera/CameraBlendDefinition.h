#pragma once
// How the view passes from one virtual camera to another.
#include <functional>
#include <string>
#include <vector>

namespace platform
{
struct CameraBlendDefinition
{
    enum class Style : uint8_t
    {
        /// At once.
        Cut,
        /// Slow out of the old view, slow into the new one.
        EaseInOut,
        /// Slow into the new view only.
        EaseIn,
        /// Slow out of the old view only.
        EaseOut,
        /// Slow start, hard arrival.
        HardIn,
        /// Hard start, slow arrival.
        HardOut,
        Linear,
        /// `customCurve` from progress [0, 1] to weight [0, 1].
        Custom
    };

    Style style = Style::EaseInOut;
    /// [Units: s] [Limit: >= 0]
    float time = 2;
    std::function<float(float)> customCurve;

    /// Seconds the blend lasts: 0 for a cut.
    float Duration() const;
    /// Weight of the incoming camera at progress `t` (clamped to [0, 1]).
    float Weight(float t) const;
};

/// A blend for one pair of cameras (by object name). Either name may be AnyCamera.
struct CameraCustomBlend
{
    static constexpr const char* AnyCamera = "**ANY CAMERA**";
    std::string from;
    std::string to;
    CameraBlendDefinition blend;
};

/// The blend for a change from `from` to `to`: an exact pair first, then any camera to `to`, then
/// `from` to any camera, else `fallback`.
const CameraBlendDefinition& FindBlend(const std::vector<CameraCustomBlend>& custom, const std::string& from,
                                       const std::string& to, const CameraBlendDefinition& fallback);
} // namespace platform
