#pragma once
// One frame as the GPU back end draws it: culled, sorted and batched, with no GL in it, so it is
// built (and tested) headless. Pointers in it are valid for the frame it was built in.
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform
{
class Mesh;
class Material;
class Texture;
class FullScreenPass;

/// A run of instances sharing mesh and material: one instanced draw call.
struct DrawBatch
{
    const Mesh* mesh = nullptr;
    /// Null in the shadow pass, which needs depth alone.
    const Material* material = nullptr;
    bool receiveShadows = false;
    /// Index of the first instance in CameraView::instances, or in DrawList::stillInstances.
    uint32_t firstInstance = 0;
    uint32_t count = 0;
    /// The instances are the frame's still ones, which the GPU keeps between frames.
    bool still = false;
};

/// The directional light's view for the shadow map, fitted to the camera's slice up to the shadow distance.
struct ShadowFit
{
    Matrix4 viewProj{1};
    /// World to shadow-map coordinates (texture coordinates and depth in [0, 1]).
    Matrix4 sample{1};
    /// Size of one shadow-map texel in the world. [Units: m]
    float texelWorld = 0;
};

struct DecalDraw
{
    /// The projector's box: unit cube to world.
    Matrix4 model{1};
    /// Colour with the fade already applied to alpha.
    Color color;
    const Texture* texture = nullptr;
};

/// Particle and 2D vertices are in the layout the GPU reads (colours as bytes).
struct ParticleVertex
{
    float position[3];
    float uv[2];
    uint8_t color[4];
};

/// One particle system's quads, far to near within the system; systems are far to near.
struct ParticleRun
{
    const Texture* texture = nullptr;
    bool additive = false;
    uint32_t firstQuad = 0, quads = 0;
};

struct LineVertex
{
    float position[3];
    uint8_t color[4];
};

struct CanvasVertex
{
    float position[2];
    float uv[2];
    uint8_t color[4];
    /// Negative: no depth test.
    float depth;
};

struct CanvasBatch
{
    const Texture* texture = nullptr;
    /// Scissor rectangle in screen pixels.
    std::optional<Rect> clip;
    uint32_t first = 0, count = 0;
};

struct CameraView
{
    Matrix4 view{1}, viewProj{1};
    Vector3 position{0};
    Camera::ClearMode clear = Camera::ClearMode::SolidColor;
    Color clearColor;
    bool shadows = false;
    ShadowFit shadow;
    /// Instance matrices streamed this frame: the moving opaque surfaces (seen or casting), shared
    /// by their opaque and shadow batches, then the transparent ones.
    std::vector<Matrix4> instances;
    /// Opaque surfaces batched by mesh, material and shadow receiving (runs of still ones, then
    /// the moving ones).
    std::vector<DrawBatch> opaque;
    /// Shadow casters batched by mesh, from the same instances as the opaque batches.
    std::vector<DrawBatch> casters;
    /// Blended surfaces far to near, one instance per batch.
    std::vector<DrawBatch> transparent;
    std::vector<DecalDraw> decals;
    std::vector<ParticleVertex> particleVertices;
    std::vector<ParticleRun> particles;
};

struct SceneLighting
{
    /// Unit vector towards the light; zero light colour when there is no light.
    Vector3 toLight{0, 1, 0};
    Vector3 lightColor{0};
    Vector3 ambient{0};
    float shadowStrength = 0;
    float shadowNormalBias = 0;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Vector3 fogColor{0};
    float fogDensity = 0, fogStart = 0, fogEnd = 0;
};

struct DrawList
{
    /// The screen game code sees, the 3D image and the window's framebuffer. [Units: pixels]
    int screenWidth = 1, screenHeight = 1;
    int sceneWidth = 1, sceneHeight = 1;
    int outputWidth = 1, outputHeight = 1;
    /// Unscaled time, for full-screen passes. [Units: s]
    float time = 0;
    SceneLighting lighting;
    /// Cameras in ascending depth.
    std::vector<CameraView> cameras;
    /// Debug lines, two vertices each: the depth-tested ones first.
    std::vector<LineVertex> lines;
    uint32_t depthTestedLineVertices = 0;
    /// The full-screen pass chain in order (disabled passes included; the back end skips them).
    std::vector<FullScreenPass*> passes;
    /// The 2D layer, in screen pixels.
    std::vector<CanvasVertex> canvasVertices;
    std::vector<CanvasBatch> canvasBatches;
    /// The statistics overlay, in window pixels; empty when hidden.
    std::vector<CanvasVertex> overlay;
    /// Matrices of the renderers that stay put, shared by every camera; kept by the renderer
    /// between frames and sent to the GPU only when `stillVersion` changes.
    const std::vector<Matrix4>* stillInstances = nullptr;
    uint64_t stillVersion = 0;

    /// Empties every list and keeps the storage for the next frame.
    void Clear();
};
} // namespace platform
