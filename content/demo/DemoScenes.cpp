/*
 * Builds two scenes that exercise the renderer: a showcase with one example each of many features,
 * and a grid of 2,000 buildings that loads it with sheer numbers. Small components supply the
 * motion, debug lines, HUD and blur pulses, while textures and the vignette shader are generated
 * in code. Both scenes take their camera from MainCamera and circle it with Orbit, and their
 * objects come from Solid, which returns the object so that the caller can scale it or add
 * components.
 */
#include "content/demo/DemoScenes.h"

#include "content/effects/ScreenEffects.h"
#include "effects/ColorGrading.h"
#include "effects/RadialBlur.h"

#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Debug.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/FullScreenPass.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"

#include <cmath>
#include <numbers>

using namespace platform;

namespace content
{
namespace
{
// --- Tunables ---
constexpr int kDemoBuildIndex = 110;
constexpr int kStressBuildIndex = 111;
constexpr int kStressColumns = 50;
constexpr int kStressRows = 40; // 50 x 40 = 2,000 buildings
// Makes the grid 50 x 7 = 350 m wide and 40 x 7 = 280 m deep.
constexpr float kStressSpacing = 7.0f;
constexpr float kOrbitDegreesPerSecond = 9.0f;

// Circles a point at a fixed radius and height, always looking at it.
class Orbit : public Component
{
public:
    Vector3 centre{0, 1, 0};
    float radius = 16;
    float height = 7;
    float degreesPerSecond = kOrbitDegreesPerSecond;
    float startDegrees = 152; // faces the scene's front at two seconds, when the screenshot is taken

    // Placing the object here too gives it a proper pose before the first LateUpdate.
    void Start() override { Place(); }
    void LateUpdate() override { Place(); }

private:
    void Place()
    {
        // The angle comes from the total time, not from added steps, so the path does not depend
        // on the frame rate. With the defaults, two seconds give 152 + 18 = 170 degrees, which
        // puts the camera near (2.8, 8, -15.8), looking toward +Z.
        const float a = glm::radians(startDegrees + degreesPerSecond * static_cast<float>(Time::GameTime()));
        transform().SetPosition(centre + Vector3(std::sin(a) * radius, height, std::cos(a) * radius));
        transform().LookAt(centre);
    }
};

class Spinner : public Component
{
public:
    Vector3 degreesPerSecond{0, 45, 0};
    // Scaling by the frame time makes the speed degrees per second, whatever the frame rate.
    void Update() override { transform().Rotate(degreesPerSecond * Time::DeltaTime()); }
};

// Starts a blur pulse at a fixed interval, so the blur pass always has work to do.
class BlurPulses : public Component
{
public:
    float interval = 0.2f; // [Units: s]
    void Update() override
    {
        // The wait starts at zero, so the first Update already pulses.
        m_wait -= Time::DeltaTime();
        if (m_wait > 0) return;
        // Restarting from the full interval drops any overshoot. With frames of 0.03 s the pulses
        // come every seventh frame, 0.21 s apart, and a long frame causes one pulse rather than
        // several.
        m_wait = interval;
        if (auto* blur = GetComponent<game::RadialBlur>()) blur->Blur();
    }

private:
    float m_wait = 0;
};

// Axes at the origin, a ray from the tower and a ring around the fountain: the debug-line layer.
class Gizmos : public Component
{
public:
    Vector3 ringCentre{0};
    Vector3 axesAt{4, 0, -3};
    void Update() override
    {
        // Lifted 2 cm so that the lines do not lie in the same plane as the ground.
        const Vector3 o = axesAt + Vector3(0, 0.02f, 0);
        Debug::DrawLine(o, o + Vector3(3, 0, 0), {1, 0.2f, 0.2f});
        Debug::DrawLine(o, o + Vector3(0, 3, 0), {0.2f, 1, 0.2f});
        Debug::DrawLine(o, o + Vector3(0, 0, 3), {0.3f, 0.5f, 1});
        // Starts at the tower's top: its centre is at 3.25 and half its height is another 3.25.
        Debug::DrawRay({-7, 6.5f, 1.5f}, {0, 5, 0}, {1, 1, 0}, 0, false);
        // Each of the 48 segments spans 7.5 degrees and starts where the previous one ended, so
        // the ring closes. The factor 2.2 scales the whole vector, which turns the lift of 0.05
        // into 0.11 m.
        const int n = 48;
        for (int i = 0; i < n; ++i)
        {
            const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / n;
            const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / n;
            Debug::DrawLine(ringCentre + Vector3(std::cos(a0), 0.05f, std::sin(a0)) * 2.2f,
                            ringCentre + Vector3(std::cos(a1), 0.05f, std::sin(a1)) * 2.2f, {1, 1, 1, 0.9f});
        }
    }
};

// A small HUD panel on the 2D layer: a framed bar that fills and empties, with a textured badge.
class DemoHud : public Component
{
public:
    std::shared_ptr<Texture> badge;
    void Update() override
    {
        // Vertical positions are measured back from the screen height, so the panel keeps its
        // place at that edge when the window changes size.
        const float h = static_cast<float>(Screen::Height());
        // Moves the sine from -1..1 to 0..1; at 1.5 radians per second a full cycle takes about
        // 4.2 s.
        const float fill = 0.5f + 0.5f * std::sin(static_cast<float>(Time::GameTime()) * 1.5f);
        Canvas2D::DrawQuad({20, h - 70, 300, 50}, {0, 0, 1, 1}, {0.05f, 0.07f, 0.12f, 0.75f});
        Canvas2D::DrawQuad({80, h - 55, 225, 20}, {0, 0, 1, 1}, {0.25f, 0.25f, 0.3f, 1});
        // The bar is drawn at full width and cut by the clip instead of being scaled. At a fill of
        // 0.5 the clip is 112.5 wide.
        Canvas2D::SetClip({80, h - 55, 225 * fill, 20});
        Canvas2D::DrawQuad({80, h - 55, 225, 20}, {0, 0, 1, 1}, {0.95f, 0.55f, 0.15f, 1});
        // Must come before the badge, which spans x = 30 to 66 and would be cut away by a clip
        // that begins at 80.
        Canvas2D::ClearClip();
        Canvas2D::DrawQuad({30, h - 62, 36, 36}, {0, 0, 1, 1}, Color::White(), badge);
    }
};

// Keeps a full-screen pass in the renderer's chain while it is active, as effect components do.
class PostEffect : public Component
{
public:
    std::shared_ptr<FullScreenPass> pass;
    void OnEnable() override { Renderer::Get().AddPass(pass); }
    void OnDisable() override { Renderer::Get().RemovePass(pass); }
};

// --- Procedural textures ---

std::shared_ptr<Texture> Checker(int size, int cells, Color a, Color b)
{
    std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Multiplying before the integer division finds the cell: with size 64 and 2 cells, x
            // = 31 gives 0 and x = 32 gives 1. An odd sum of column and row picks the first
            // colour.
            const bool odd = ((x * cells / size) + (y * cells / size)) % 2 != 0;
            const Color& c = odd ? a : b;
            uint8_t* p = &px[static_cast<size_t>((y * size + x) * 4)];
            // Channels must lie in 0 to 1 to fit a byte; the cast truncates, so 0.55 becomes 140.
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            p[3] = 255;
        }
    return Texture::FromPixels(size, size, std::move(px));
}

// Coverage from a function of the position in [-1, 1]^2.
template <class F> std::shared_ptr<Texture> Mask(int size, F coverage)
{
    std::vector<uint8_t> alpha(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Samples at pixel centres: for size 128 the first column is at -0.996 and the last at
            // 0.996, symmetric about zero. The vertical coordinate is flipped, so row 0 holds the
            // highest v.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2;
            // Clamped before the cast, so a coverage function may return values above 1, as Ring
            // does.
            alpha[static_cast<size_t>(y * size + x)] =
                static_cast<uint8_t>(std::clamp(coverage(u, v), 0.0f, 1.0f) * 255);
        }
    auto t = Texture::FromAlpha(size, size, alpha);
    // Keeps filtering at the border from blending in the opposite edge.
    t->wrap = Texture::Wrap::Clamp;
    return t;
}

std::shared_ptr<Texture> Ring()
{
    return Mask(128,
                [](float u, float v)
                {
                    // The line peaks at radius 0.8 and fades out 1/9 to either side, so it covers
                    // about 0.69 to 0.91. The inside adds a faint 0.18 fill, and just inside the
                    // peak the sum reaches 1.18, which Mask cuts to 1.
                    const float r = std::sqrt(u * u + v * v);
                    return std::clamp(1.0f - std::abs(r - 0.8f) * 9.0f, 0.0f, 1.0f) +
                           (r < 0.8f ? 0.18f : 0.0f);
                });
}

// A 60-degree wedge pointing along +v (the projector's forward): an enemy's view cone.
std::shared_ptr<Texture> ViewCone()
{
    return Mask(128,
                [](float u, float v)
                {
                    const float r = std::sqrt(u * u + v * v);
                    // With u as the first argument the angle is measured from +v, and the absolute
                    // value mirrors it. A limit of 30 degrees per side therefore gives the
                    // 60-degree wedge.
                    const float angle = std::abs(std::atan2(u, v)) * 180.0f / std::numbers::pi_v<float>;
                    // Coverage falls from 0.55 at the tip to 0.22 at the rim.
                    return r < 1.0f && angle < 30.0f ? 0.55f * (1.0f - r * 0.6f) : 0.0f;
                });
}

// --- Helpers ---

GameObject& Solid(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                  Vector3 position, Vector3 eulerDegrees = Vector3(0))
{
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(position);
    g.transform().SetEulerAngles(eulerDegrees);
    // The parameters are the function's own shared pointers, so moving them leaves a mesh or
    // material that the caller passed by name usable for the next object.
    g.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return g;
}

void Sun(Vector3 eulerDegrees, float intensity)
{
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles(eulerDegrees);
    Light& light = sun.AddComponent<Light>();
    light.intensity = intensity;
}

Camera& MainCamera(const Color& clear)
{
    GameObject& g = GameObject::Create("Main Camera");
    g.SetTag("MainCamera");
    Camera& cam = g.AddComponent<Camera>();
    cam.SetClearColor(clear);
    return cam;
}

// Vignette with a slight warm grade: the demo's full-screen pass.
std::shared_ptr<FullScreenPass> Vignette()
{
    auto pass = FullScreenPass::Create("vignette", R"(
uniform float _Strength;
uniform vec4 _Tint;
void main() {
    vec3 c = texture(_MainTex, uv).rgb * _Tint.rgb;
    vec2 d = uv - 0.5;
    float v = 1.0 - _Strength * dot(d, d) * 2.2;
    fragColor = vec4(c * clamp(v, 0.0, 1.0), 1.0);
}
)");
    // At a corner dot(d, d) is 0.5, so the factor is 1 - 0.9 * 0.5 * 2.2 = 0.01, almost black; in
    // the middle of an edge it is about 0.5. The shader's clamp matters once a greater strength
    // would push it below zero.
    pass->SetFloat("_Strength", 0.9f);
    pass->SetColor("_Tint", {1.05f, 1.0f, 0.94f, 1});
    return pass;
}

// --- Scenes ---

void BuildDemo()
{
    const Color sky{0.58f, 0.70f, 0.86f, 1};
    RenderSettings::SetAmbientLight({0.34f, 0.38f, 0.48f, 1});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::ExponentialSquared);
    // Fog and clear colour are the same, so the far ground fades into the background instead of
    // ending in a visible line. At a density of 0.022, something 76 m away keeps about 6% of its
    // own colour.
    RenderSettings::SetFogColor(sky);
    RenderSettings::SetFogDensity(0.022f);
    RenderSettings::SetShadowDistance(50);

    Camera& cam = MainCamera(sky);
    cam.SetFieldOfView(55);
    cam.gameObject().AddComponent<Orbit>();
    Sun({48, -30, 0}, 1.15f);

    auto ground = Material::Create({1, 1, 1, 1});
    ground->texture = Checker(64, 2, {0.55f, 0.57f, 0.6f}, {0.42f, 0.44f, 0.47f});
    ground->textureScale = {24, 24};
    Solid("Ground", Mesh::Plane({120, 120}), ground, {0, 0, 0}).GetComponent<MeshRenderer>()->castShadows =
        false;

    auto box = Mesh::Box();
    const Color palette[] = {
        {0.85f, 0.3f, 0.25f}, {0.3f, 0.6f, 0.9f}, {0.95f, 0.8f, 0.3f}, {0.45f, 0.8f, 0.45f}};
    for (int i = 0; i < 4; ++i)
    {
        // The crates stand at x = -6, -3, 0 and 3, each turned 20 degrees further than the last.
        // Their centre height of 0.75 is half the scaled edge of 1.5, which rests them on the
        // ground.
        GameObject& b =
            Solid("Crate", box, Material::Create(palette[i]),
                  {-6.0f + 3.0f * static_cast<float>(i), 0.75f, 4.5f}, {0, 20.0f * static_cast<float>(i), 0});
        b.transform().SetLocalScale(Vector3(1.5f));
    }
    GameObject& tower = Solid("Tower", box, Material::Create({0.75f, 0.75f, 0.8f}), {-7, 3.25f, 1.5f});
    tower.transform().SetLocalScale({2, 6.5f, 2});
    GameObject& spinner =
        Solid("Spinner", box, Material::Create({0.9f, 0.45f, 0.8f}), {6.5f, 2.2f, 4}, {30, 0, 20});
    spinner.AddComponent<Spinner>().degreesPerSecond = {20, 60, 0};

    Solid("Ball", Mesh::Sphere(1.0f, 24), Material::Create({0.9f, 0.25f, 0.2f}), {-3.5f, 1.0f, 2});
    Solid("Pill", Mesh::Capsule(0.6f, 2.4f, 16), Material::Create({0.35f, 0.8f, 0.4f}), {4.5f, 1.2f, 2});
    Solid("Drum", Mesh::Cylinder(0.8f, 1.6f, 24), Material::Create({0.3f, 0.45f, 0.95f}), {-5, 0.8f, -2.5f});
    // Tips and notches alternate around the outline; the points must stay in this order, or the
    // edges would cross.
    const Vector2 star[] = {{0, 1.6f},   {0.45f, 0.55f}, {1.5f, 0.5f},   {0.7f, -0.2f}, {1.0f, -1.3f},
                            {0, -0.65f}, {-1.0f, -1.3f}, {-0.7f, -0.2f}, {-1.5f, 0.5f}, {-0.45f, 0.55f}};
    Solid("Star", Mesh::Extrude(star, 0.8f), Material::Create({0.98f, 0.85f, 0.2f}), {-1.5f, 0, -5});

    auto glow = Material::Create({0.1f, 0.2f, 0.25f});
    glow->emission = {0.2f, 0.9f, 1.0f};
    // Its underside is at 7.0 - 0.3 = 6.7 m, so it turns freely above the tower's top at 6.5.
    Solid("Beacon", Mesh::Box({0.6f, 0.6f, 0.6f}), glow, {-7, 7.0f, 1.5f}).AddComponent<Spinner>();

    auto glass = Material::Create({0.55f, 0.85f, 1.0f, 0.35f});
    // The alpha of 0.35 needs this flag to show as see-through.
    glass->transparent = true;
    Solid("Glass", box, glass, {4.0f, 1.25f, 0.2f}).transform().SetLocalScale({2.5f, 2.5f, 0.2f});

    // A pyramid coloured per vertex.
    auto pyramid = Mesh::FromTriangles({{-1, 0, -1},
                                        {1, 0, -1},
                                        {0, 1.6f, 0},
                                        {1, 0, -1},
                                        {1, 0, 1},
                                        {0, 1.6f, 0},
                                        {1, 0, 1},
                                        {-1, 0, 1},
                                        {0, 1.6f, 0},
                                        {-1, 0, 1},
                                        {-1, 0, -1},
                                        {0, 1.6f, 0}},
                                       {0, 2, 1, 3, 5, 4, 6, 8, 7, 9, 11, 10}, {},
                                       {{1, 0, 0},
                                        {0, 1, 0},
                                        {1, 1, 1},
                                        {0, 1, 0},
                                        {0, 0, 1},
                                        {1, 1, 1},
                                        {0, 0, 1},
                                        {1, 1, 0},
                                        {1, 1, 1},
                                        {1, 1, 0},
                                        {1, 0, 0},
                                        {1, 1, 1}});
    // The pyramid's four side faces each have three vertices of their own, with the colours
    // repeated where corners meet. It has no base, which the ground hides.
    auto tinted = Material::Create();
    tinted->vertexColors = true;
    Solid("Pyramid", pyramid, tinted, {2.5f, 0, -4.5f}, {0, 30, 0});

    // Fountain, fire and sparks.
    const Vector3 fountainAt{0, 0, 0};
    GameObject& fountain = GameObject::Create("Fountain");
    fountain.transform().SetPosition(fountainAt);
    // Pitching by -90 degrees turns the emitter's forward axis straight up; the fire does the
    // same.
    fountain.transform().SetEulerAngles({-90, 0, 0});
    ParticleSystem& water = fountain.AddComponent<ParticleSystem>();
    water.simulationSpace = ParticleSystem::SimulationSpace::World;
    water.rateOverTime = 160;
    water.startSpeed = {5.5f, 7.0f};
    // Under ordinary gravity, drops launched at 5.5 to 7 m/s fall back after roughly 1.1 to 1.4 s,
    // so these lifetimes let them come down again. At 160 per second there are at most about 256
    // alive.
    water.startLifetime = {1.2f, 1.6f};
    water.startSize = {0.25f, 0.4f};
    water.shapeRadius = 0.15f;
    water.shapeAngle = 12;
    water.gravityModifier = 1;
    water.startColor = {{0.6f, 0.8f, 1.0f, 0.9f}, {0.85f, 0.95f, 1.0f, 0.9f}};
    water.endColor = {1, 1, 1, 0.2f};

    GameObject& fire = GameObject::Create("Fire");
    fire.transform().SetPosition({7.5f, 0.1f, -1.5f});
    fire.transform().SetEulerAngles({-90, 0, 0});
    ParticleSystem& flames = fire.AddComponent<ParticleSystem>();
    flames.additive = true;
    flames.rateOverTime = 70;
    flames.startSpeed = {1.2f, 2.2f};
    flames.startLifetime = {0.6f, 1.0f};
    flames.startSize = {0.6f, 1.0f};
    flames.shapeRadius = 0.5f;
    flames.shapeAngle = 8;
    flames.startColor = {{1.0f, 0.55f, 0.15f, 0.9f}, {1.0f, 0.8f, 0.3f, 0.9f}};
    flames.endColor = {0.9f, 0.2f, 0.05f, 0};
    flames.endSize = 0.3f;
    GameObject& sparksObject = GameObject::Create("Sparks", fire.transform());
    ParticleSystem& sparks = sparksObject.AddComponent<ParticleSystem>();
    sparks.additive = true;
    sparks.simulationSpace = ParticleSystem::SimulationSpace::World;
    // Longer than the longest spark lifetime of 1.1 s, so a burst has died out before the cycle
    // ends.
    sparks.duration = 1.5f;
    sparks.rateOverTime = 0;
    sparks.bursts = {{0.0f, 40, 1, 0.01f}};
    sparks.shape = ParticleSystem::Shape::Hemisphere;
    sparks.shapeRadius = 0.3f;
    sparks.startSpeed = {3, 6};
    sparks.startLifetime = {0.6f, 1.1f};
    sparks.startSize = {0.08f, 0.14f};
    sparks.gravityModifier = 0.6f;
    sparks.startColor = Color{1.0f, 0.9f, 0.5f, 1};

    // Decals: a target ring under the fountain and a turning view cone.
    GameObject& ring = GameObject::Create("Target ring");
    ring.transform().SetPosition(fountainAt);
    DecalProjector& ringDecal = ring.AddComponent<DecalProjector>();
    ringDecal.texture = Ring();
    ringDecal.color = {1.0f, 0.6f, 0.1f, 1};
    // The box is 2 m tall and centred on the ground, so it reaches through the surface. Half its
    // width is 2.5 m, which puts the ring's line at 0.8 * 2.5 = 2 m.
    ringDecal.size = {5, 2, 5};
    GameObject& cone = GameObject::Create("View cone");
    cone.transform().SetPosition({6.5f, 0, -6.5f});
    DecalProjector& coneDecal = cone.AddComponent<DecalProjector>();
    coneDecal.texture = ViewCone();
    coneDecal.color = {1.0f, 0.15f, 0.1f, 1};
    coneDecal.size = {8, 2, 8};
    // Turning the projector about Y sweeps the wedge over the ground, one round in about 10 s.
    cone.AddComponent<Spinner>().degreesPerSecond = {0, 35, 0};

    GameObject& overlay = GameObject::Create("Overlay");
    overlay.AddComponent<Gizmos>().ringCentre = fountainAt;
    overlay.AddComponent<DemoHud>().badge = Checker(16, 4, {1, 1, 1}, {0.9f, 0.3f, 0.2f});

    cam.gameObject().AddComponent<PostEffect>().pass = Vignette();
}

void BuildStress()
{
    const Color haze{0.66f, 0.72f, 0.8f, 1};
    RenderSettings::SetAmbientLight({0.36f, 0.38f, 0.45f, 1});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor(haze);
    RenderSettings::SetFogStartDistance(120);
    // Fog is complete at 420 m, well inside the far clip of 600, so the clip plane does not
    // visibly cut anything off.
    RenderSettings::SetFogEndDistance(420);
    RenderSettings::SetShadowDistance(120);

    Camera& cam = MainCamera(haze);
    cam.SetFieldOfView(60);
    cam.SetFarClip(600);
    Orbit& orbit = cam.gameObject().AddComponent<Orbit>();
    orbit.centre = {0, 0, 0};
    orbit.radius = 150;
    // Part of the circle runs over the grid; 70 m clears the tallest building, which is 30 m.
    orbit.height = 70;
    orbit.degreesPerSecond = 6;
    // Both screen effects at work on every frame: a graded look and a blur that never settles.
    AddScreenEffects(cam.gameObject());
    // AddScreenEffects has to come first: the grading component must be on the camera before its
    // LUT is set, and BlurPulses looks for its blur there too.
    cam.GetComponent<game::ColorGrading>()->LUT = MoodLut(CityMood::HarbourDusk);
    cam.gameObject().AddComponent<BlurPulses>();
    Sun({40, 30, 0}, 1.1f);

    const float width = kStressColumns * kStressSpacing, depth = kStressRows * kStressSpacing;
    auto ground = Material::Create({0.42f, 0.44f, 0.46f});
    // The extra 40 m leaves a margin of 20 m on each side of the grid.
    Solid("Ground", Mesh::Plane({width + 40, depth + 40}), ground, {0, 0, 0})
        .GetComponent<MeshRenderer>()
        ->castShadows = false;

    // One mesh and a handful of materials: the renderer must batch them, whatever the count.
    auto box = Mesh::Box();
    std::shared_ptr<Material> facades[6];
    const Color tones[6] = {{0.78f, 0.74f, 0.68f}, {0.6f, 0.64f, 0.7f},  {0.7f, 0.55f, 0.45f},
                            {0.5f, 0.55f, 0.5f},   {0.85f, 0.84f, 0.8f}, {0.45f, 0.5f, 0.62f}};
    for (int i = 0; i < 6; ++i)
        facades[i] = Material::Create(tones[i]);
    for (int row = 0; row < kStressRows; ++row)
        for (int col = 0; col < kStressColumns; ++col)
        {
            // The half step and the shift by half the width centre the grid on the origin: columns
            // run from x = -171.5 to 171.5.
            const float x = (static_cast<float>(col) + 0.5f) * kStressSpacing - width * 0.5f;
            const float z = (static_cast<float>(row) + 0.5f) * kStressSpacing - depth * 0.5f;
            const float h = Random::Range(4.0f, 30.0f);
            // The index relies on the integer Range leaving out its upper bound, as the array ends
            // at 5. Half the height as the centre puts the base on the ground.
            GameObject& b = Solid("Building", box, facades[Random::Range(0, 6)], {x, h * 0.5f, z});
            // A footprint of at most 5.5 m in a 7 m cell leaves at least 1.5 m between neighbours.
            b.transform().SetLocalScale({Random::Range(3.5f, 5.5f), h, Random::Range(3.5f, 5.5f)});
        }
}
} // namespace

void RegisterDemoScenes()
{
    SceneManager::Register("render-demo", kDemoBuildIndex, BuildDemo);
    SceneManager::Register("render-stress", kStressBuildIndex, BuildStress);
}
} // namespace content
