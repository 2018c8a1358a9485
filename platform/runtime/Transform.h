#pragma once
// Position, rotation and scale of a GameObject in its hierarchy.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <cstdint>
#include <string_view>
#include <new>
#include <vector>

namespace platform
{
class Transform;
namespace detail
{
class TransformTree;
} // namespace detail

/// Watches transforms for moves, so a module keeps its copies of world poses current by
/// touching only what moved.
class TransformWatcher
{
public:
    /// The world pose of `t` may have changed (it or an ancestor moved or was re-parented).
    /// Called at least once after every change made since `t`'s world matrix was last read.
    /// Called in the middle of marking: it must not change the hierarchy.
    virtual void OnTransformChanged(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform final : public Component
{
public:
    // Transforms come from a pool of their own, packed side by side: a crowd's moves walk thousands
    // of them a frame, and among the other objects' allocations they would lie spread out.
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

    Transform();
    ~Transform() override;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // --- Local pose ---
    const Vector3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return math::EulerAngles(m_localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }

    // --- World pose ---
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    Vector3 LossyScale() const;
    Vector3 Forward() const { return Rotation() * math::Forward(); }
    Vector3 Right() const { return Rotation() * math::Right(); }
    Vector3 Up() const { return Rotation() * math::Up(); }
    void SetForward(const Vector3& f) { SetRotation(math::LookRotation(f)); }
    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    // --- Conversions ---
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;

    // --- Motion helpers ---
    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldPoint, const Vector3& up = {0, 1, 0});

    // --- Hierarchy ---
    Transform* Parent() const { return m_parent; }
    /// Moves under `parent` (nullptr: to the scene's roots), keeping the world pose when asked.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    size_t ChildCount() const;
    Transform& GetChild(size_t index) const;
    /// Child by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();

    // --- Drawing pose ---
    /// World matrix to draw with instead of the simulated one (physics interpolation between steps).
    void SetRenderOverride(const Matrix4& world);
    void ClearRenderOverride();
    /// World matrix for drawing: the override of this transform or its nearest overridden ancestor.
    /// Kept until this transform, an ancestor or an override on the way changes.
    const Matrix4& RenderMatrix() const;

    // --- Watchers ---
    /// A watcher is told of changes until removed; remove it before either side goes away.
    void AddWatcher(TransformWatcher& w);
    void RemoveWatcher(TransformWatcher& w);

private:
    friend class GameObject;
    friend class detail::TransformTree;
    void MarkDirty();
    void MarkRenderDirty();
    void TellWatchers();
    Matrix4 LocalMatrix() const;

    // What a read of the world matrix touches, together and starting a cache line, the matrix on
    // the next. The dirty flags live in the hierarchy's block (see TransformTree): marking walks
    // that and reaches a transform only to tell its watchers.
    // Invariant: a dirty matrix has dirty matrices below it, so marking stops at a dirty one.
    alignas(64) detail::TransformTree* m_tree = nullptr; // owned by the root's transform
    Transform* m_parent = nullptr;
    uint32_t m_index = 0;
    bool m_hasRenderOverride = false;
    Vector3 m_localPosition{0};
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localScale{1};
    alignas(64) mutable Matrix4 m_world{1};
    mutable Matrix4 m_render{1};
    Matrix4 m_renderOverride{1};
    std::vector<TransformWatcher*> m_watchers;
};
} // namespace platform
