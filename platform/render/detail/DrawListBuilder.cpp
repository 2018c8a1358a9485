/*
 * Turns the scene's enabled components and the frame's queues into a DrawList without touching GL.
 * Build sets sizes and lighting first, because BuildCamera reads them, then fills one CameraView
 * per camera: shadow fit, culling, batches of still and moving surfaces, decals and particles.
 * Batches refer to matrices by index, still ones in the InstanceCache's shared buffer and moving
 * ones in the view's own `instances`, so the order in which matrices are pushed matters. The list
 * holds raw pointers to meshes, materials, textures and passes, and is valid only while their
 * owners keep them.
 */
#include "platform/render/detail/DrawListBuilder.h"

#include "platform/render/Camera.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/FullScreenPass.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/detail/FrameQueues.h"
#include "platform/render/detail/InstanceCache.h"
#include "platform/render/detail/SceneLists.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace platform::detail
{
namespace
{
// Turns the +Z viewing direction used by the transforms into the -Z one that glm::ortho expects.
const Matrix4 kFlipZ = glm::scale(Matrix4(1), Vector3(1, 1, -1));
// A decal's volume before its size and pose are applied.
const Bounds kUnitBox{Vector3(-0.5f), Vector3(0.5f)};

// Clip-space planes of a view-projection matrix, for box culling.
struct Frustum
{
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m)
    {
        // glm stores columns, so m[column][row] gathers the rows here. A clip-space test such as
        // -w <= x becomes (r3 + r0) * point >= 0, which gives a world-space plane whose inside is
        // positive.
        const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
            r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool Intersects(const Bounds& b) const
    {
        for (const Vector4& p : planes)
        {
            // The box corner farthest along the plane's normal: if even this one is behind the
            // plane, the whole box is. A box near a frustum edge may pass without being visible,
            // which costs a draw but loses nothing.
            const Vector3 v(p.x > 0 ? b.max.x : b.min.x, p.y > 0 ? b.max.y : b.min.y,
                            p.z > 0 ? b.max.z : b.min.z);
            if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
        }
        return true;
    }
};

uint8_t ToByte(float v)
{
    // Rounds to nearest after clamping: 0.5 gives 128, and anything above 1 gives 255.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool InMask(int mask, const Component& c)
{
    // Bit n of the mask stands for layer n, so mask 5 shows layers 0 and 2. The layer must lie in
    // 0 to 31 for the shift to be defined.
    return (static_cast<unsigned>(mask) >> c.gameObject().Layer()) & 1u;
}

CanvasVertex ToCanvas(const Vector2& p, const Vector2& uv, const Color& c, float depth = -1)
{
    return {{p.x, p.y}, {uv.x, uv.y}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}, depth};
}

bool SameBatch(const MeshRenderer& a, const MeshRenderer& b)
{
    // What one opaque draw call must share. Shadow casting is absent, as it does not alter the
    // surface's own look; the caster runs compare the mesh alone.
    return a.mesh == b.mesh && a.material == b.material && a.receiveShadows == b.receiveShadows;
}

bool SameMesh(const MeshRenderer& a, const MeshRenderer& b) { return a.mesh == b.mesh; }

/// The opaque key: mesh, then shadow casting (so a mesh's casters are neighbours whatever their
/// material), material and shadow receiving.
auto OpaqueKey(const MeshRenderer& r)
{
    // The negation puts casters first, since false sorts before true. The material's address gives
    // no meaningful order, it only brings equal materials together.
    return std::make_tuple(r.mesh->Id(), !r.castShadows, r.material.get(), r.receiveShadows);
}

/// What a pass makes of an instance: skipped, drawn, or drawn only to save a call (it is off that
/// pass's view, so drawing it changes no pixel).
enum class Take : char
{
    No,
    Yes,
    Filler
};
// Batching over culled neighbours saves calls, up to this many in a row.
constexpr size_t kMaxFillers = 64;

// Batches each run of neighbours in `items` that `take` keeps and `same` joins; `base` is the
// first item's index in its instance buffer.
template <class Same>
void Runs(const std::vector<Instance>& items, const std::vector<Take>& take, uint32_t base, bool still,
          bool withMaterial, Same same, std::vector<DrawBatch>& batches)
{
    // With takes Yes, Filler, Yes, Filler, No the batch starts at 0 and `end` stops at 3: the
    // filler between two drawn instances is included, the trailing one is not.
    for (size_t i = 0; i < items.size();)
    {
        if (take[i] != Take::Yes)
        {
            ++i;
            continue;
        }
        size_t end = i + 1; // one past the last instance that must be drawn
        // A No always ends the run, since drawing that instance would alter the picture. A gap of
        // 64 fillers can still be bridged; the 65th stops the search.
        for (size_t j = i + 1, fillers = 0; j < items.size() && take[j] != Take::No && fillers <= kMaxFillers &&
                                            same(*items[i].renderer, *items[j].renderer);
             ++j)
        {
            if (take[j] == Take::Yes)
            {
                end = j + 1;
                fillers = 0;
            }
            else
                ++fillers;
        }
        const MeshRenderer& r = *items[i].renderer;
        // Caster runs pass no material, because they may join instances whose materials differ.
        batches.push_back({r.mesh.get(), withMaterial ? r.material.get() : nullptr, r.receiveShadows,
                           base + static_cast<uint32_t>(i), static_cast<uint32_t>(end - i), still});
        // Trailing fillers are looked at again from here and skipped as they are not Yes.
        i = end;
    }
}
} // namespace

void DrawListBuilder::Build(const SceneLists& lists, const FrameQueues& queues,
                            const std::vector<std::shared_ptr<FullScreenPass>>& passes, const FrameSize& size,
                            float time, const std::string& overlay, InstanceCache& instances, DrawList& out)
{
    out.Clear();
    // Update has to come before the matrices and version are read; the pointer below refers to the
    // cache's own buffer, which must stay unchanged until the list has been drawn.
    instances.Update(lists);
    out.stillInstances = &instances.StillMatrices();
    out.stillVersion = instances.Version();
    out.screenWidth = size.screenWidth;
    out.screenHeight = size.screenHeight;
    out.sceneWidth = size.sceneWidth;
    out.sceneHeight = size.sceneHeight;
    out.outputWidth = size.outputWidth;
    out.outputHeight = size.outputHeight;
    out.time = time;

    // The first enabled light is the sun.
    const auto& lights = lists.lights.Items();
    const Light* light = lights.empty() ? nullptr : lights.front();
    const LightingSettings& s = queues.lighting;
    SceneLighting& l = out.lighting;
    // Reset first, so with no enabled light the sun values are the defaults and not those of the
    // last frame.
    l = {};
    if (light)
    {
        // Points against the light's direction of travel, from a surface towards the sun.
        l.toLight = -glm::normalize(light->transform().Forward());
        l.lightColor = Vector3(light->color.r, light->color.g, light->color.b) * std::max(0.0f, light->intensity);
        l.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        l.shadowNormalBias = light->shadowNormalBias;
    }
    l.ambient = {s.ambient.r, s.ambient.g, s.ambient.b};
    l.fog = s.fog;
    l.fogMode = s.fogMode;
    l.fogColor = {s.fogColor.r, s.fogColor.g, s.fogColor.b};
    l.fogDensity = s.fogDensity;
    l.fogStart = s.fogStart;
    l.fogEnd = s.fogEnd;

    BuildLines(queues, out);
    // Sorted as a copy, leaving the component list in its own order; the stable sort keeps cameras
    // of equal depth in that order.
    std::vector<Camera*> cameras = lists.cameras.Items();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    out.cameras.resize(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i)
        BuildCamera(*cameras[i], light, lists, queues, instances, out, out.cameras[i]);

    for (const auto& pass : passes)
        if (pass) out.passes.push_back(pass.get());
    BuildCanvas(queues, out);
    if (!overlay.empty()) BuildOverlay(overlay, out);
}

// Fits an orthographic shadow view around the part of the camera's view that gets shadows. Returns
// false, leaving `out` untouched, when that part is empty, for example with the near clip at 2 m
// and a shadow distance of 1 m.
bool DrawListBuilder::FitShadow(const Camera& cam, const Light& light, float shadowDistance, float aspect,
                                ShadowFit& out)
{
    const float nearD = cam.NearClip();
    const float farD = std::min(cam.FarClip(), shadowDistance);
    if (farD <= nearD) return false;
    // A sphere around the view's slice up to the shadow distance: its size does not change as the
    // camera turns, so with texel-snapped centres shadow edges stay still.
    const float t = std::tan(glm::radians(cam.FieldOfView()) * 0.5f);
    const float mid = (nearD + farD) * 0.5f;
    // The centre lies halfway along the slice, and the radius reaches the farther of its far and
    // near corners. It depends on the clip distances, field of view and aspect, not on the
    // camera's pose.
    float radius = std::max(glm::length(Vector3(farD * t * aspect, farD * t, farD - mid)),
                            glm::length(Vector3(nearD * t * aspect, nearD * t, nearD - mid)));
    // Rounded up to a quarter metre, so the sphere still holds the slice and small changes in the
    // view angle mostly keep the same texel size: 10.1 becomes 10.25.
    radius = std::ceil(radius * 4.0f) / 4.0f;
    const Matrix4 camPose = cam.transform().RenderMatrix();
    const Vector3 centre = Vector3(camPose[3]) + glm::normalize(Vector3(camPose[2])) * mid;

    // The transpose of a rotation is its inverse, so this takes world positions to the light's
    // axes, looking along -Z.
    const Matrix4 lightRot = kFlipZ * glm::transpose(glm::mat4_cast(light.transform().Rotation()));
    const float texel = 2.0f * radius / static_cast<float>(kShadowSize);
    Vector4 c = lightRot * Vector4(centre, 1);
    // Moves the centre in whole texels only: with texels of 0.01 m, 3.207 becomes 3.20. Without
    // it, shadow edges would crawl as the camera moves.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float pullBack = radius + 150.0f; // casters between the light and the slice (tall buildings)
    // Puts the eye pullBack metres before the centre, towards the light. With radius 10 the centre
    // lies at depth 160 and the range runs from 0 to 170, just past the sphere's far side.
    const Matrix4 lightView = glm::translate(Matrix4(1), -Vector3(c.x, c.y, c.z + pullBack)) * lightRot;
    const Matrix4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, pullBack + radius);
    out.viewProj = proj * lightView;
    // Maps clip coordinates from -1..1 to the 0..1 used for texture lookup and depth comparison:
    // -1 gives 0, 1 gives 1.
    const Matrix4 bias = glm::translate(Matrix4(1), Vector3(0.5f)) * glm::scale(Matrix4(1), Vector3(0.5f));
    out.sample = bias * out.viewProj;
    out.texelWorld = texel;
    return true;
}

void DrawListBuilder::BuildCamera(const Camera& cam, const Light* light, const SceneLists& lists,
                                  const FrameQueues& queues, const InstanceCache& instances, const DrawList& frame,
                                  CameraView& out)
{
    out.view = cam.RenderViewMatrix();
    out.viewProj = cam.ProjectionMatrix() * out.view;
    // Taken from the view matrix itself, so distances agree with the pose that is drawn.
    out.position = Vector3(glm::inverse(out.view)[3]);
    out.clear = cam.ClearFlags();
    out.clearColor = cam.ClearColor();
    const Frustum frustum(out.viewProj);
    const int mask = cam.CullingMask();

    const float aspect = static_cast<float>(frame.sceneWidth) / static_cast<float>(frame.sceneHeight);
    // The tests run left to right, so FitShadow is reached only with a light that casts visible
    // shadows. When this ends up false, out.shadow is not filled in, and mayCast checks
    // out.shadows before lightFrustum is used.
    out.shadows = light && light->shadows && light->shadowStrength > 0 &&
                  FitShadow(cam, *light, queues.lighting.shadowDistance, aspect, out.shadow);
    const Frustum lightFrustum(out.shadow.viewProj);

    const auto inMask = [&](const Instance& i) { return InMask(mask, *i.renderer); };
    const auto seen = [&](const Instance& i) { return inMask(i) && frustum.Intersects(i.box); };
    const auto mayCast = [&](const Instance& i) { return out.shadows && i.renderer->castShadows && inMask(i); };
    const auto casts = [&](const Instance& i) { return mayCast(i) && lightFrustum.Intersects(i.box); };
    // An instance in the mask but outside the view may serve as filler. One outside the mask might
    // be in view, so it must be No.
    const auto opaqueTake = [&](const Instance& i) { return seen(i) ? Take::Yes : inMask(i) ? Take::Filler : Take::No; };
    // The same for the shadow map: a caster outside the light's box leaves no mark, while an
    // instance that must not cast could leave a shadow.
    const auto casterTake = [&](const Instance& i) { return casts(i) ? Take::Yes : mayCast(i) ? Take::Filler : Take::No; };

    // Still surfaces: runs of the shared buffer.
    const std::vector<Instance>& still = instances.Still();
    // Entries that are not live stay No, which also keeps runs from reaching across them.
    std::vector<Take> opaqueTakes(still.size(), Take::No), casterTakes(still.size(), Take::No);
    for (size_t i = 0; i < still.size(); ++i)
        if (instances.Live(i))
        {
            opaqueTakes[i] = opaqueTake(still[i]);
            casterTakes[i] = casterTake(still[i]);
        }
    Runs(still, opaqueTakes, 0, true, true, SameBatch, out.opaque);
    Runs(still, casterTakes, 0, true, false, SameMesh, out.casters);

    // Moving surfaces stream once for both passes; blended ones far to near, one call each.
    std::vector<Instance> moving;
    std::vector<std::pair<float, const Instance*>> transparent;
    for (const Instance& i : instances.Moving())
    {
        if (i.renderer->material->transparent)
        {
            // Blended surfaces are kept only when seen and do not enter `moving`, so the moving
            // ones cast no shadow.
            if (seen(i)) transparent.emplace_back(glm::length(i.box.Center() - out.position), &i);
        }
        else if (seen(i) || casts(i))
            moving.push_back(i);
    }
    // Sorting makes instances that can share a call neighbours, which is all that Runs joins.
    std::stable_sort(moving.begin(), moving.end(), [](const Instance& a, const Instance& b)
                     { return OpaqueKey(*a.renderer) < OpaqueKey(*b.renderer); });
    opaqueTakes.assign(moving.size(), Take::No);
    casterTakes.assign(moving.size(), Take::No);
    out.instances.reserve(moving.size() + transparent.size());
    // Pushes a matrix for each entry of `moving` in sorted order, so an index in `moving` is also
    // its index in out.instances. The base 0 passed to Runs relies on out.instances being empty
    // before this loop.
    for (size_t i = 0; i < moving.size(); ++i)
    {
        out.instances.push_back(moving[i].matrix);
        opaqueTakes[i] = opaqueTake(moving[i]);
        casterTakes[i] = casterTake(moving[i]);
    }
    Runs(moving, opaqueTakes, 0, false, true, SameBatch, out.opaque);
    Runs(moving, casterTakes, 0, false, false, SameMesh, out.casters);

    // Far to near, so that nearer surfaces blend over those behind them. This is why they are not
    // grouped by mesh or material.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, i] : transparent)
    {
        const MeshRenderer& r = *i->renderer;
        // The index is read before the matrix is pushed, so it names the slot about to be filled,
        // after the moving ones.
        out.transparent.push_back({r.mesh.get(), r.material.get(), r.receiveShadows,
                                   static_cast<uint32_t>(out.instances.size()), 1, false});
        out.instances.push_back(i->matrix);
    }

    for (const DecalProjector* d : lists.decals.Items())
    {
        if (!InMask(mask, *d) || d->fade <= 0) continue;
        const Matrix4 model = d->transform().RenderMatrix() * glm::scale(Matrix4(1), d->size);
        if (!frustum.Intersects(TransformBounds(kUnitBox, model))) continue;
        Color c = d->color;
        // Fade scales the colour's own alpha: 0.8 at fade 0.5 gives 0.4, and a fade above 1 counts
        // as 1.
        c.a *= std::clamp(d->fade, 0.0f, 1.0f);
        out.decals.push_back({model, c, d->texture.get()});
    }
    BuildParticles(cam, lists, out);
}

// Builds camera-facing or oriented quads for each system in the camera's mask, systems far to
// near. It uses out.view and out.position, so BuildCamera must have set them.
void DrawListBuilder::BuildParticles(const Camera& cam, const SceneLists& lists, CameraView& out)
{
    std::vector<std::pair<const ParticleSystem*, float>> systems;
    for (const ParticleLists::Entry& e : lists.particles.Busy()) // the systems with particles are busy
        if (e.system->ParticleCount() > 0 && InMask(cam.CullingMask(), *e.system))
            systems.emplace_back(e.system, glm::length(e.system->transform().Position() - out.position));
    if (systems.empty()) return;
    std::stable_sort(systems.begin(), systems.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });

    const Matrix4& view = out.view;
    // The rows of the view matrix's rotation are the camera's axes in world space; the third
    // points backwards, hence the minus.
    const Vector3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    const Vector3 forward = -Vector3(view[0][2], view[1][2], view[2][2]);
    std::vector<uint32_t> order;
    std::vector<Vector3> world;
    std::vector<ParticleSystem::Particle> particles;
    for (const auto& [ps, dist] : systems)
    {
        const Matrix4 m = ps->transform().RenderMatrix();
        const bool local = ps->simulationSpace == ParticleSystem::SimulationSpace::Local;
        // Quads have a single size, so an uneven scale is averaged: (1, 1, 4) gives 2.
        const float scale =
            (glm::length(Vector3(m[0])) + glm::length(Vector3(m[1])) + glm::length(Vector3(m[2]))) / 3.0f;
        // The columns are normalised to strip the scale, as a quaternion can only be taken from a
        // pure rotation.
        const Quaternion systemRot = glm::quat_cast(glm::mat3(
            glm::normalize(Vector3(m[0])), glm::normalize(Vector3(m[1])), glm::normalize(Vector3(m[2]))));
        const ParticleSystem::ParticleView live = ps->Particles();
        particles.resize(live.size());
        for (size_t i = 0; i < live.size(); ++i)
            particles[i] = live[i];
        world.resize(particles.size());
        // Local particles follow the system's current pose; others are already in world space.
        for (size_t i = 0; i < particles.size(); ++i)
            world[i] = local ? Vector3(m * Vector4(particles[i].position, 1)) : particles[i].position;
        order.resize(particles.size());
        std::iota(order.begin(), order.end(), 0u);
        // Additive blending gives the same sum in any order, so only blended particles are sorted,
        // far to near along the view direction.
        if (!ps->additive)
            std::sort(order.begin(), order.end(),
                      [&](uint32_t a, uint32_t b) {
                          return glm::dot(world[a] - out.position, forward) >
                                 glm::dot(world[b] - out.position, forward);
                      });
        // Counted in quads of four vertices: with 12 vertices already stored, this system starts
        // at quad 3. It must be pushed before its vertices are.
        out.particles.push_back({ps->texture.get(), ps->additive,
                                 static_cast<uint32_t>(out.particleVertices.size() / 4),
                                 static_cast<uint32_t>(particles.size())});
        for (uint32_t i : order)
        {
            const ParticleSystem::Particle& p = particles[i];
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            // endSize is a factor on the start size, reached at the end of life: start 2, endSize
            // 0, a quarter through and scale 1 give half of 1.5, so 0.75.
            const float half = 0.5f * p.startSize * (1.0f + (ps->endSize - 1.0f) * t) * scale;
            const Color& e = ps->endColor;
            // endColor works the same way per channel: 0.8 with an end factor of 0.5 fades to 0.4.
            const Color c{p.startColor.r * (1 + (e.r - 1) * t), p.startColor.g * (1 + (e.g - 1) * t),
                          p.startColor.b * (1 + (e.b - 1) * t), p.startColor.a * (1 + (e.a - 1) * t)};
            Vector3 ax, ay;
            if (p.oriented || ps->alignment == ParticleSystem::Alignment::World)
            {
                const Quaternion q = local ? systemRot * p.rotation3D : p.rotation3D;
                ax = q * Vector3(1, 0, 0);
                ay = q * Vector3(0, 1, 0);
            }
            else
            {
                const float a = glm::radians(p.rotation), ca = std::cos(a), sa = std::sin(a);
                // Turns the camera's axes within the screen plane: at 90 degrees the quad's x axis
                // is the camera's up and its y axis points left.
                ax = right * ca + up * sa;
                ay = up * ca - right * sa;
            }
            ax *= half;
            ay *= half;
            const uint8_t col[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
            // Counter-clockwise from the bottom left, matching the order of `uvs`.
            const Vector3 corners[4] = {world[i] - ax - ay, world[i] + ax - ay, world[i] + ax + ay,
                                        world[i] - ax + ay};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k)
                out.particleVertices.push_back({{corners[k].x, corners[k].y, corners[k].z},
                                                {uvs[k][0], uvs[k][1]},
                                                {col[0], col[1], col[2], col[3]}});
        }
    }
}

void DrawListBuilder::BuildLines(const FrameQueues& queues, DrawList& out)
{
    out.lines.reserve(queues.lines.size() * 2);
    // Depth-tested lines are written first, so one count splits the list: with two tested lines
    // and one untested, the first 4 of 6 vertices are tested.
    for (bool depth : {true, false})
        for (const DebugLine& l : queues.lines)
        {
            if (l.depthTest != depth) continue;
            const uint8_t c[4] = {ToByte(l.color.r), ToByte(l.color.g), ToByte(l.color.b), ToByte(l.color.a)};
            out.lines.push_back({{l.from.x, l.from.y, l.from.z}, {c[0], c[1], c[2], c[3]}});
            out.lines.push_back({{l.to.x, l.to.y, l.to.z}, {c[0], c[1], c[2], c[3]}});
            if (depth) out.depthTestedLineVertices += 2;
        }
}

// Copies the 2D queues in order, so later batches stay on top and each batch's `first` still
// points at the right vertex. OnEndFrame empties the queues afterwards.
void DrawListBuilder::BuildCanvas(const FrameQueues& queues, DrawList& out)
{
    out.canvasVertices.reserve(queues.vertices2D.size());
    for (const Vertex2D& v : queues.vertices2D)
        out.canvasVertices.push_back(ToCanvas(v.position, v.uv, v.color, v.depth));
    for (const Batch2D& b : queues.batches2D)
        out.canvasBatches.push_back({b.texture.get(), b.clip, b.first, b.count});
}

void DrawListBuilder::BuildOverlay(const std::string& text, DrawList& out)
{
    // stb_easy_font takes a non-const char pointer, hence the copy.
    std::string buffer = text;
    // A quad takes 4 vertices of 16 bytes, so this holds 1024 quads; the library drops text beyond
    // that.
    std::vector<char> quads(static_cast<size_t>(64 * 1024));
    unsigned char white[4] = {255, 255, 255, 255};
    const int count =
        stb_easy_font_print(0, 0, buffer.data(), white, quads.data(), static_cast<int>(quads.size()));
    // A whole-number scale keeps the blocky font even: height 1080 gives 3, and anything below 720
    // gives 1.
    const float s = std::max(1.0f, std::floor(static_cast<float>(out.outputHeight) / 360.0f));
    const float margin = 6;
    const float w = static_cast<float>(stb_easy_font_width(buffer.data())),
                th = static_cast<float>(stb_easy_font_height(buffer.data()));
    // Bottom-left corner, clear of the game's own top-left HUD; the font's y runs down.
    auto at = [&](float x, float y) { return Vector2(margin + x * s, margin + (th + 2 - y) * s); };

    const Color back{0, 0, 0, 0.6f};
    const Vector2 b0 = at(-3, th + 2), b1 = at(w + 3, -3);
    // The backing goes in before the text so that the text is drawn over it; two triangles share
    // the b0-b1 diagonal.
    for (const Vector2& p : {b0, Vector2(b1.x, b0.y), b1, b0, b1, Vector2(b0.x, b1.y)})
        out.overlay.push_back(ToCanvas(p, {0, 0}, back));
    // Must match the 16-byte vertex that stb_easy_font writes: three floats, then four colour
    // bytes.
    struct EasyVertex
    {
        float x, y, z;
        unsigned char c[4];
    };
    const auto* ev = reinterpret_cast<const EasyVertex*>(quads.data());
    for (int q = 0; q < count; ++q)
        for (int k : {0, 1, 2, 0, 2, 3})
        {
            const EasyVertex& v = ev[q * 4 + k];
            out.overlay.push_back(ToCanvas(at(v.x, v.y), {0, 0}, Color::White()));
        }
}
} // namespace platform::detail
