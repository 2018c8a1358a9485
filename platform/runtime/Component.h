#pragma once
// Components: behaviour attached to a GameObject, with the engine's lifecycle callbacks.
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform
{
class GameObject;
class Component;

namespace detail
{
enum : uint8_t
{
    kFixedUpdate = 1,
    kUpdate = 2,
    kLateUpdate = 4
};
/// Callbacks the type T overrides: `&T::Update` names Component's own member unless some class
/// between Component and T declares one.
template <class T>
constexpr uint8_t CallbackMask();
class Lifecycle;
} // namespace detail

class Transform;
class Collider;
class Subscription;
class Engine;

class Component : public Object
{
public:
    ~Component() override;

    // --- Owner ---
    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const { return *m_transform; }
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;
    std::string ToString() const override;

    // --- Enabled state ---
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_active; }
    bool Destroying() const { return m_destroying; }

    // --- Lookups on the same object and its relatives ---
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // --- Lifecycle; override what the component needs ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationFocus(bool) {}
    /// Called by an animator on this object after each of its updates (root motion).
    virtual void OnAnimatorMove() {}
    /// Whether this component wants OnAnimatorMove (an animator then leaves root motion to it).
    /// Fixed for the component's life: animators keep the answer.
    virtual bool HandlesAnimatorMove() const { return false; }

    // --- Timed routines ---
    /// Runs `routine` up to its first wait; it stops when this object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // --- Named messages (animation events, native dialog callbacks) ---
    using MessageHandler = std::function<void(std::string_view)>;
    /// Registers a handler that GameObject::SendMessage(name, arg) reaches.
    void RegisterMessage(std::string name, MessageHandler handler);
    /// Calls the handler named `name`; false when this component has none.
    bool ReceiveMessage(std::string_view name, std::string_view arg);

protected:
    Component() = default;

private:
    friend class detail::Lifecycle;
    friend class GameObject;
    friend class Subscription;

    GameObject* m_gameObject = nullptr;
    Transform* m_transform = nullptr; // the game object's, kept here: asked for all the time
    bool m_enabled = true;
    bool m_active = false;  // OnEnable ran and OnDisable has not
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroying = false;
    // Which of FixedUpdate, Update and LateUpdate the concrete type overrides (bits 0, 1, 2),
    // so the loop only calls what a component has; positions in the engine's three lists.
    uint8_t m_callbacks = 0;
    int32_t m_listIndex[3] = {-1, -1, -1};
    std::vector<std::shared_ptr<detail::RoutineState>> m_routines;
    std::vector<std::pair<std::string, MessageHandler>> m_messages;
    std::vector<Subscription*> m_subscriptions; // the concrete type's Subscription members
};
namespace detail
{
template <class T>
constexpr uint8_t CallbackMask()
{
    using Fn = void (Component::*)();
    return (std::is_same_v<decltype(&T::FixedUpdate), Fn> ? 0 : kFixedUpdate) |
           (std::is_same_v<decltype(&T::Update), Fn> ? 0 : kUpdate) |
           (std::is_same_v<decltype(&T::LateUpdate), Fn> ? 0 : kLateUpdate);
}
} // namespace detail
} // namespace platform
