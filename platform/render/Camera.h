#pragma once
// Perspective camera: the view the renderer draws and the screen-space math game code asks of it.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <vector>

namespace platform
{
/// Screen points are in pixels of the screen (Screen::Width() x Screen::Height()), origin at the
/// bottom-left corner, y up. Viewport points are the same space scaled to [0, 1]. The z of a screen or
/// viewport point is the distance in front of the camera along its forward axis, in metres.
/// All of it works headless: nothing here needs a GPU.
class Camera : public Component
{
public:
    enum class ClearMode
    {
        SolidColor,
        DepthOnly,
        Nothing
    };

    /// First active camera tagged "MainCamera", else the first active camera (enable order); nullptr when
    /// none.
    static Camera* Main();
    /// Active cameras in enable order.
    static std::vector<Camera*> AllCameras();

    // --- Projection ---
    /// Vertical field of view. [Units: degrees] [Limit: 1-179]
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    /// [Units: m] [Limit: > 0]
    float NearClip() const { return m_near; }
    void SetNearClip(float metres);
    /// [Units: m] [Limit: > near clip]
    float FarClip() const { return m_far; }
    void SetFarClip(float metres);
    /// Width over height of the screen.
    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    // --- Drawing ---
    Color ClearColor() const { return m_clearColor; }
    void SetClearColor(const Color& c) { m_clearColor = c; }
    ClearMode ClearFlags() const { return m_clearMode; }
    void SetClearFlags(ClearMode mode) { m_clearMode = mode; }
    /// Cameras draw in ascending depth; a later camera draws over the earlier ones.
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    /// Bit per layer drawn.
    int CullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }

    // --- Matrices (GL conventions: view space looks down -Z, clip depth in [-1, 1]) ---
    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;
    /// View matrix at the transform's drawing pose (what the renderer uses).
    Matrix4 RenderViewMatrix() const;

    // --- Conversions ---
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// `screen.z` is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// Ray from the near plane through the screen point; unit direction.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    Color m_clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    ClearMode m_clearMode = ClearMode::SolidColor;
    float m_depth = 0;
    int m_cullingMask = -1;
};
} // namespace platform
