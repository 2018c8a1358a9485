#pragma once
// Object and component lifecycle: building and waking trees, enabling and disabling, the per-frame
// behaviour lists, pending Starts and destruction. Every walk tolerates callbacks that add or
// destroy components and objects while it runs.
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/detail/Clock.h"

#include <vector>

namespace platform::detail
{
class SceneLoader;

class Lifecycle
{
public:
    explicit Lifecycle(Clock& clock) : m_clock(clock) {}
    void SetScenes(SceneLoader& scenes) { m_scenes = &scenes; }

    // --- Changes reported by objects and components ---
    void OnComponentAttached(Component& c);
    void OnComponentEnabledChanged(Component& c);
    void OnActiveChanged(GameObject& g, bool wasActiveInHierarchy);

    // --- Building: scene loads and Instantiate wake the whole tree after building it ---
    void BeginBuild() { ++m_buildDepth; }
    void EndBuild();
    void OnObjectCreated(GameObject& g);
    bool Building() const { return m_buildDepth > 0; }
    /// Wakes `root`'s tree: Awake and OnEnable on every active component, hierarchy order.
    void WakeTree(GameObject& root) { ActivateTree(root); }

    // --- The frame's callbacks ---
    void RunPendingStarts();
    /// FixedUpdate, Update or LateUpdate (list 0, 1, 2) of every started active component.
    void ForEachBehaviour(int list, void (Component::*fn)());
    void CompactBehaviours();

    // --- Destruction ---
    void DestroyDeferred(Object& o, Micros delay);
    void FlushDestroyQueue();
    void DestroyNow(Object& o);

private:
    void Enable(Component& c);
    void Disable(Component& c);
    void ActivateTree(GameObject& g);
    void DeactivateTree(GameObject& g);
    void DestroyObjectTree(GameObject& g);
    void DestroyComponent(Component& c);

    Clock& m_clock;
    SceneLoader* m_scenes = nullptr;
    // Active components per callback: FixedUpdate, Update, LateUpdate (holes until compacted).
    std::vector<Component*> m_behaviours[3];
    size_t m_behaviourHoles[3] = {0, 0, 0};
    int m_iterating = 0;
    std::vector<Ref<Component>> m_pendingStarts;
    int m_buildDepth = 0;
    std::vector<Ref<GameObject>> m_built;
    struct PendingDestroy
    {
        Ref<Object> object;
        Micros due;
    };
    std::vector<PendingDestroy> m_destroyQueue;
};
} // namespace platform::detail
