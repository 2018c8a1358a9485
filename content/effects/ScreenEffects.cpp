#include "content/effects/ScreenEffects.h"

#include "effects/ColorGrading.h"
#include "effects/RadialBlur.h"

#include "platform/render/FullScreenPass.h"
#include "platform/render/Texture.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
constexpr int kLutSize = 16;
// The blur's zoom towards the centre at full strength: the last sample sits this fraction closer.
constexpr float kBlurReach = 0.25f;
constexpr int kMaxBlurSamples = 32;

// Cells are picked by blue; within a cell red runs across and green up. Neighbouring blue cells are
// blended, and samples stay half a texel inside each cell so cells never bleed into each other.
const char* const kGrading = R"(
uniform sampler2D _LUT;
uniform float _Contribution;

vec3 Graded(vec3 c)
{
    vec2 size = vec2(textureSize(_LUT, 0));
    float n = size.y;
    c = clamp(c, 0.0, 1.0) * (n - 1.0);
    float cell = floor(c.b);
    float next = min(cell + 1.0, n - 1.0);
    vec2 inCell = (c.rg + 0.5) / size;
    vec3 a = textureLod(_LUT, inCell + vec2(cell * n / size.x, 0.0), 0.0).rgb;
    vec3 b = textureLod(_LUT, inCell + vec2(next * n / size.x, 0.0), 0.0).rgb;
    return mix(a, b, c.b - cell);
}

vec3 Grade(vec3 c) { return mix(c, Graded(c), clamp(_Contribution, 0.0, 1.0)); }
)";

const std::string& Blur()
{
    static const std::string source = "const float kReach = " + std::to_string(kBlurReach) +
                                      ";\nconst int kMaxSamples = " + std::to_string(kMaxBlurSamples) + ";\n" + R"(
uniform float _EffectAmount;
uniform float _Samples;

// The average of samples on the line from this pixel towards the centre of the screen. Plain
// loops and whole-texel fetches: both cost far less than branches and filtered reads on the
// weakest GPUs, and at these sample spacings filtering would not show.
vec4 Blurred()
{
    int n = _EffectAmount > 0.0 ? int(clamp(_Samples, 1.0, float(kMaxSamples))) : 1;
    vec2 pixel = gl_FragCoord.xy;
    vec2 fromCentre = pixel - _MainTexSize * 0.5;
    float step = _EffectAmount * kReach / float(max(n - 1, 1));
    vec4 sum = vec4(0.0);
    for (int i = 0; i < n; ++i)
        sum += texelFetch(_MainTex, ivec2(pixel - fromCentre * (step * float(i))), 0);
    return sum / float(n);
}
)";
    return source;
}

// Blur, then grade the result: one full-screen pass for both effects (a pass costs a whole
// image's worth of reads and writes, which phones feel most).
const char* const kBlurThenGrade = R"(
void main()
{
    vec4 c = Blurred();
    fragColor = vec4(Grade(c.rgb), c.a);
}
)";

float Luma(const Vector3& c) { return glm::dot(c, Vector3(0.2126f, 0.7152f, 0.0722f)); }

Vector3 Saturate(const Vector3& c, float amount) { return glm::mix(Vector3(Luma(c)), c, amount); }

// S-shaped contrast around mid grey.
Vector3 Contrast(const Vector3& c, float amount)
{
    return glm::clamp((c - 0.5f) * amount + 0.5f, 0.0f, 1.0f);
}

Vector3 HarbourDusk(Vector3 c)
{
    const float l = Luma(c);
    // Teal into the shadows, amber into the highlights.
    c += glm::mix(Vector3(-0.05f, 0.03f, 0.07f), Vector3(0.09f, 0.03f, -0.07f), glm::smoothstep(0.2f, 0.8f, l));
    c = Saturate(c, 1.2f);
    return glm::mix(Vector3(0.04f, 0.03f, 0.05f), Vector3(1.0f, 0.96f, 0.9f), glm::clamp(c, 0.0f, 1.0f));
}

Vector3 DowntownSteel(Vector3 c)
{
    c = Saturate(c, 0.65f);
    c = Contrast(c, 1.25f);
    c *= Vector3(0.9f, 0.98f, 1.1f);
    return c;
}

std::shared_ptr<Texture> BakeLut(const std::function<Vector3(Vector3)>& grade)
{
    const int n = kLutSize, width = n * n;
    std::vector<uint8_t> rgba(static_cast<size_t>(width * n * 4));
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
            {
                const Vector3 in = Vector3(r, g, b) / static_cast<float>(n - 1);
                const Vector3 out = glm::clamp(grade(in), 0.0f, 1.0f);
                // Rows are stored top first; green runs up the image.
                const size_t at = static_cast<size_t>(((n - 1 - g) * width + b * n + r) * 4);
                for (int k = 0; k < 3; ++k) rgba[at + k] = static_cast<uint8_t>(std::lround(out[k] * 255.0f));
                rgba[at + 3] = 255;
            }
    auto lut = Texture::FromPixels(width, n, std::move(rgba));
    lut->filter = Texture::Filter::Linear;
    lut->wrap = Texture::Wrap::Clamp;
    lut->mipmaps = false;
    return lut;
}
} // namespace

std::shared_ptr<Texture> MoodLut(CityMood mood)
{
    static const std::array<std::shared_ptr<Texture>, 3> luts = {
        BakeLut([](Vector3 c) { return c; }), BakeLut(HarbourDusk), BakeLut(DowntownSteel)};
    return luts[static_cast<size_t>(mood)];
}

std::shared_ptr<FullScreenPass> CameraEffectsMaterial()
{
    return FullScreenPass::Create("CameraEffects", std::string(kGrading) + Blur() + kBlurThenGrade);
}

void AddScreenEffects(GameObject& camera)
{
    auto& grading = camera.AddComponent<game::ColorGrading>();
    grading.LUT = MoodLut(CityMood::Neutral);
    const auto material = CameraEffectsMaterial();
    grading.LutMaterial = material;
    camera.AddComponent<game::RadialBlur>().blurMaterial = material;
}
} // namespace content
