/*
 * Converts points between world, viewport and screen space for a perspective camera, builds its
 * matrices, and keeps it in the renderer's camera list while enabled. The screen functions only
 * scale by the pixel size and hand over to the viewport ones. Going from world to viewport uses
 * the two matrices; going back uses the tangent of the half angle, the camera's position and its
 * rotation, with no matrix inverse. Both directions ignore the transform's scale, so they stay
 * inverses of each other.
 */
#include "platform/render/Camera.h"

#include "platform/render/Renderer.h"
#include "platform/render/detail/SceneLists.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{
// The engine's left-handed camera space (+Z forward) to GL's right-handed one (-Z forward).
const Matrix4 kFlipZ = glm::scale(Matrix4(1), Vector3(1, 1, -1));

// Camera-space point (engine axes, +Z forward) of a viewport point.
Vector3 ViewportToCamera(const Camera& cam, const Vector3& v)
{
    // The half height of the view at distance 1. With a 90 degree field of view t is 1, so at
    // aspect 2 the viewport point (1, 0.5, 10) becomes (20, 0, 10).
    const float t = std::tan(glm::radians(cam.FieldOfView()) * 0.5f);
    return {(v.x * 2 - 1) * t * cam.Aspect() * v.z, (v.y * 2 - 1) * t * v.z, v.z};
}
} // namespace

Camera* Camera::Main()
{
    const auto& cams = Renderer::Get().Lists().cameras.Items();
    for (Camera* c : cams)
        if (c->CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

std::vector<Camera*> Camera::AllCameras()
{
    return Renderer::Get().Lists().cameras.Items();
}

void Camera::SetFieldOfView(float degrees)
{
    // Keeps the half angle off 0 and 90 degrees, where the projection breaks down.
    m_fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}
void Camera::SetNearClip(float metres)
{
    m_near = std::max(1e-4f, metres);
}
void Camera::SetFarClip(float metres)
{
    // Measured against the current near distance, so set near first when changing both: with near
    // at 10, a far of 5 becomes 10.01.
    m_far = std::max(m_near * 1.001f, metres);
}

float Camera::Aspect() const
{
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}
int Camera::PixelWidth() const
{
    // At least 1, because Aspect and the screen conversions divide by it.
    return std::max(1, Screen::Width());
}
int Camera::PixelHeight() const
{
    return std::max(1, Screen::Height());
}

Matrix4 Camera::WorldToCameraMatrix() const
{
    const Transform& t = transform();
    // Built from position and rotation alone. Its inverse puts a point 5 m ahead at z = 5, and
    // kFlipZ then makes that -5 for GL.
    const Matrix4 pose = glm::translate(Matrix4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return kFlipZ * glm::inverse(pose);
}

Matrix4 Camera::RenderViewMatrix() const
{
    // Drop scale from the drawing pose: a scaled parent must not squash the view.
    const Matrix4 m = transform().RenderMatrix();
    const Vector3 pos(m[3]);
    const glm::mat3 r(glm::normalize(Vector3(m[0])), glm::normalize(Vector3(m[1])),
                      glm::normalize(Vector3(m[2])));
    Matrix4 pose(r);
    pose[3] = Vector4(pos, 1);
    return kFlipZ * glm::inverse(pose);
}

Matrix4 Camera::ProjectionMatrix() const
{
    return glm::perspective(glm::radians(m_fieldOfView), Aspect(), m_near, m_far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    const Vector4 view = WorldToCameraMatrix() * Vector4(world, 1);
    const Vector4 clip = ProjectionMatrix() * view;
    // clip.w equals the distance in front of the camera. It is negative behind it, which mirrors x
    // and y, so callers must check that the returned z is positive.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    const Transform& t = transform();
    return t.Position() + t.Rotation() * ViewportToCamera(*this, viewport);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    return ViewportToWorldPoint({screen.x / static_cast<float>(PixelWidth()),
                                 screen.y / static_cast<float>(PixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const
{
    const Transform& t = transform();
    // At depth 1 dir.z is 1, so dir * m_near lies exactly on the near plane. Normalising first
    // would pull off-centre origins in front of that plane.
    const Vector3 dir = ViewportToCamera(*this, {viewport.x, viewport.y, 1.0f});
    return {t.Position() + t.Rotation() * (dir * m_near), glm::normalize(t.Rotation() * dir)};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const
{
    return ViewportPointToRay(
        {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight())});
}

void Camera::OnEnable()
{
    Renderer::Get().Lists().cameras.Add(this);
}
void Camera::OnDisable()
{
    Renderer::Get().Lists().cameras.Remove(this);
}
} // namespace platform
