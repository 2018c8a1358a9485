#pragma once
// What code submits for one frame (debug lines, 2D triangles) and the scene-wide light settings.
#include "platform/render/Canvas2D.h"
#include "platform/render/RenderSettings.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::detail
{
struct DebugLine
{
    Vector3 from, to;
    Color color;
    double expires; // unscaled time
    bool depthTest;
};

struct Batch2D
{
    std::shared_ptr<Texture> texture;
    std::optional<Rect> clip;
    uint32_t first = 0, count = 0;
};

struct LightingSettings
{
    Color ambient{0.35f, 0.38f, 0.45f, 1.0f};
    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.72f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    float shadowDistance = 60.0f;
};

struct FrameQueues
{
    // A runaway loop drawing lines every frame with a duration must not grow without bound.
    static constexpr size_t kMaxLines = 200000;
    std::vector<DebugLine> lines;
    std::vector<Vertex2D> vertices2D;
    std::vector<Batch2D> batches2D;
    std::optional<Rect> clip2D;
    LightingSettings lighting;
};
} // namespace platform::detail
