#include "content/thugs/ThugMarks.h"

#include "platform/render/DecalProjector.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/runtime/GameObject.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace content::thugs
{
using namespace platform;

namespace
{
// --- Tunables ---
constexpr Color kConeColor{1.0f, 0.5f, 0.12f, 1};
/// Inside the fan, and along its rim. [Limit: 0-1]
constexpr float kConeFill = 0.28f;
constexpr float kConeRim = 0.8f;
constexpr int kConeTexture = 256;
/// Over the head: the marker, and the bar below it. [Units: m]
constexpr Vector3 kAlertAt{0, 2.4f, 0};
constexpr Vector3 kBarAt{0, 2.05f, 0};
constexpr Color kAlertColor{1.0f, 0.82f, 0.1f, 1};
/// The marker holds this long, then shrinks away over the second. [Units: s]
constexpr float kAlertHold = 1.6f;
constexpr float kAlertShrink = 0.25f;
/// Canvas units across the bar and its scale: 80 cm wide. [Units: canvas units, m per unit]
constexpr Vector2 kBarSize{100, 14};
constexpr float kBarScale = 0.008f;
constexpr Color kBarColor{0.9f, 0.14f, 0.1f, 1};
/// A light rim round an opaque dark track, so bars of a crowd stay apart and read on any wall.
constexpr Color kBarTrack{0.05f, 0.05f, 0.07f, 1};
constexpr Color kBarRim{0.92f, 0.9f, 0.85f, 0.95f};
constexpr float kBarRimWidth = 2; // [Units: canvas units]

/// The fan's alpha at a point of the box (x across, -1..1; z forward, 0..1), in radii.
float ConeAlpha(float x, float z, float half, float rim, float soft)
{
    const float r = std::sqrt(x * x + z * z);
    const float off = std::abs(std::atan2(x, z));
    // Distance in to the nearest edge: the arc, or either side of the fan.
    const float edge = std::min(1 - r, r * std::sin(std::min(half - off, 1.5707964f)));
    if (edge <= 0) return 0;
    // Solid near the rim and the two edges, so the cone's extent reads at a glance; a texel's
    // blend on either side of the rim keeps its line smooth instead of a row of steps.
    const float fill = kConeFill * (0.55f + 0.45f * r);
    const float inner = std::clamp((edge - rim) / soft, 0.0f, 1.0f);
    const float outer = std::clamp(edge / soft, 0.0f, 1.0f);
    return (kConeRim + (fill - kConeRim) * inner) * outer;
}

/// White with the fan's alpha: u across the box, v forward from the thug at its near edge.
std::shared_ptr<Texture> ConeTexture(float angle)
{
    static std::map<float, std::shared_ptr<Texture>> made;
    auto& texture = made[angle];
    if (texture) return texture;
    const int w = kConeTexture, h = kConeTexture / 2;
    std::vector<uint8_t> alpha(static_cast<size_t>(w * h));
    const float half = angle * 0.5f * 3.14159265f / 180.0f;
    const float texel = 1.0f / h; // in radii
    const float rim = 2.5f * texel;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
        {
            // Four samples a texel, so the arc is as round as the texture allows.
            float a = 0;
            for (int s = 0; s < 4; ++s)
            {
                const float sx = (static_cast<float>(col) + 0.25f + 0.5f * static_cast<float>(s % 2)) / w;
                const float sz = (static_cast<float>(row) + 0.25f + 0.5f * static_cast<float>(s / 2)) / h;
                a += ConeAlpha((sx - 0.5f) * 2, 1.0f - sz, half, rim, texel); // row 0 is the far edge
            }
            alpha[static_cast<size_t>(row * w + col)] = static_cast<uint8_t>(std::lround(a / 4 * 255));
        }
    texture = Texture::FromAlpha(w, h, alpha);
    return texture;
}

GameObject& Block(Transform& parent, const std::shared_ptr<Material>& m, Vector3 size, Vector3 at)
{
    GameObject& g = GameObject::Create("Block", parent);
    g.transform().SetLocalPosition(at);
    g.AddComponent<MeshRenderer>(Mesh::Box(size), m).castShadows = false;
    return g;
}
} // namespace

Ref<DecalProjector> AddViewCone(Transform& thug, float radius, float angle)
{
    GameObject& cone = GameObject::Create("ViewCone", thug);
    cone.transform().SetLocalPosition({0, 0, radius * 0.5f});
    auto& decal = cone.AddComponent<DecalProjector>();
    decal.texture = ConeTexture(angle);
    decal.color = kConeColor;
    decal.size = {radius * 2, 2, radius};
    return decal;
}

Ref<TweenAnimation> AddAlertMarker(Transform& thug)
{
    GameObject& marker = GameObject::Create("AlertMarker", thug);
    marker.transform().SetLocalPosition(kAlertAt);
    auto glow = Material::Create(kAlertColor, false);
    glow->emission = kAlertColor;
    // An exclamation mark: a bar and a dot.
    Block(marker.transform(), glow, {0.11f, 0.34f, 0.11f}, {0, 0.12f, 0});
    Block(marker.transform(), glow, {0.12f, 0.12f, 0.12f}, {0, -0.16f, 0});
    auto& tween = marker.AddComponent<TweenAnimation>();
    tween.id = "AttackAlert";
    tween.animationType = TweenAnimation::AnimationType::Scale;
    tween.endValueV3 = Vector3(0);
    tween.delay = kAlertHold;
    tween.duration = kAlertShrink;
    tween.easeType = Ease::InBack;
    tween.autoPlay = false;
    return tween;
}

Ref<Slider> AddHealthBar(Transform& thug)
{
    GameObject& bar = GameObject::Create("HealthBarCanvas", thug);
    bar.AddComponent<RectTransform>().sizeDelta = kBarSize;
    bar.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    bar.transform().SetLocalPosition(kBarAt);
    bar.transform().SetLocalScale(Vector3(kBarScale));
    Slider& slider = DefaultControls::CreateBar("HealthBar", bar.transform(), kBarSize, kBarColor);
    slider.rectTransform().Stretch(kBarRimWidth);
    if (Transform* track = slider.transform().Find("Background")) track->GetComponent<Image>()->color = kBarTrack;
    // Under the track and a child of the bar, so it hides with it.
    Image& rim = DefaultControls::CreatePanel("Rim", slider.transform(), {0, 0}, kBarRim);
    rim.rectTransform().Stretch(-kBarRimWidth);
    rim.transform().SetSiblingIndex(0);
    // Only shows health: a swipe or tap that starts over a thug's bar reaches the controls under it.
    for (Image* image : bar.GetComponentsInChildren<Image>(true)) image->raycastTarget = false;
    return slider;
}
} // namespace content::thugs
