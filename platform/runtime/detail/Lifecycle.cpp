/*
 * Takes objects and components through waking, enabling, starting, per-frame callbacks and
 * destruction. Changes to attachment, enabled flags and active flags end in Enable or Disable,
 * which maintain the behaviour lists and the queue of pending Starts that the frame later runs.
 * User callbacks may change the tree at almost any point, so Refs are held across them and
 * conditions are checked again afterwards. While a build is open, new objects are marked pending
 * and sleep until the outermost EndBuild wakes them.
 */
#include "platform/runtime/detail/Lifecycle.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/detail/SceneLoader.h"
#include "platform/runtime/detail/Runtime.h"

#include <algorithm>

namespace platform::detail
{
namespace
{
// Walks hold handles to what they visit, so a callback that destroys (and erases) an entry or adds
// one changes neither which entries are visited nor their order.
std::vector<Ref<Component>> Snapshot(const std::vector<std::unique_ptr<Component>>& list)
{
    std::vector<Ref<Component>> out;
    out.reserve(list.size());
    for (const auto& c : list)
        out.emplace_back(*c);
    return out;
}

std::vector<Ref<GameObject>> Snapshot(const std::vector<std::unique_ptr<GameObject>>& list)
{
    std::vector<Ref<GameObject>> out;
    out.reserve(list.size());
    for (const auto& g : list)
        out.emplace_back(*g);
    return out;
}

void StopRoutinesOf(GameObject& g)
{
    for (size_t i = 0; i < g.ComponentCount(); ++i)
        g.ComponentAt(i).StopAllCoroutines();
}
} // namespace

// --- Changes ---

void Lifecycle::OnComponentAttached(Component& c)
{
    GameObject& g = c.gameObject();
    if (g.m_pendingWake || !g.ActiveInHierarchy()) return; // a build wakes its objects at its end
    Ref<Component> ref(c);
    if (!c.m_awoken)
    {
        // Set before the call, so a change of the enabled flag made inside Awake can't run Awake a
        // second time.
        c.m_awoken = true;
        c.Awake();
    }
    // Awake may have destroyed or disabled the component, or a nested change may already have
    // enabled it.
    if (ref && c.m_enabled && !c.m_active && c.gameObject().ActiveInHierarchy()) Enable(c);
}

void Lifecycle::OnComponentEnabledChanged(Component& c)
{
    // Nothing is lost by returning: ActivateTree reads the enabled flag when the object wakes.
    if (c.gameObject().m_pendingWake || !c.gameObject().ActiveInHierarchy()) return;
    if (c.m_enabled && !c.m_active)
    {
        Ref<Component> ref(c);
        if (!c.m_awoken)
        {
            c.m_awoken = true;
            c.Awake();
        }
        if (ref && c.m_enabled && !c.m_active) Enable(c);
    }
    else if (!c.m_enabled && c.m_active)
        Disable(c);
}

void Lifecycle::OnActiveChanged(GameObject& g, bool wasActiveInHierarchy)
{
    const bool now = g.ActiveInHierarchy();
    // Switching an object below an inactive parent changes its own flag but not its effective
    // state, so no callbacks are due.
    if (now == wasActiveInHierarchy) return;
    if (now)
        ActivateTree(g);
    else
        DeactivateTree(g);
}

void Lifecycle::Enable(Component& c)
{
    c.m_active = true;
    c.m_gameObject->Changed(GameObject::Change::Components);
    for (int list = 0; list < 3; ++list)
    {
        // Bit n of m_callbacks asks for list n, and an index below zero means not listed: a value
        // of 5 joins lists 0 and 2, for FixedUpdate and LateUpdate.
        if (!(c.m_callbacks & (1 << list)) || c.m_listIndex[list] >= 0) continue;
        c.m_listIndex[list] = static_cast<int32_t>(m_behaviours[list].size());
        m_behaviours[list].push_back(&c);
    }
    // Start runs once in a component's life. The queued flag keeps one that is disabled and
    // enabled again before its turn from being queued twice.
    if (!c.m_started && !c.m_startQueued)
    {
        c.m_startQueued = true;
        m_pendingStarts.emplace_back(c);
    }
    Ref<Component> ref(c);
    c.OnEnable();
    // OnEnable may have destroyed or disabled the component, and its subscriptions must not be
    // switched on then.
    if (!ref || !c.m_active) return;
    for (size_t i = 0; i < c.m_subscriptions.size(); ++i)
        c.m_subscriptions[i]->Set(true);
}

void Lifecycle::Disable(Component& c)
{
    // Cleared first, so a nested disable from OnDisable finds the component inactive and does
    // nothing.
    c.m_active = false;
    c.m_gameObject->Changed(GameObject::Change::Components);
    for (int list = 0; list < 3; ++list)
    {
        if (c.m_listIndex[list] < 0) continue;
        // The slot is emptied, not erased: erasing would shift the entries under a running pass
        // and make the other components' list indices wrong.
        m_behaviours[list][static_cast<size_t>(c.m_listIndex[list])] = nullptr;
        c.m_listIndex[list] = -1;
        ++m_behaviourHoles[list];
    }
    for (size_t i = 0; i < c.m_subscriptions.size(); ++i)
        c.m_subscriptions[i]->Set(false);
    // Comes last because the callback may destroy the component; nothing here touches it
    // afterwards.
    c.OnDisable();
}

// Wakes the object's own components before its children, so a parent's Awake and OnEnable precede
// theirs. Awake runs even on disabled components; only OnEnable depends on the enabled flag.
void Lifecycle::ActivateTree(GameObject& g)
{
    if (!g.ActiveInHierarchy() || g.m_destroying || g.m_pendingWake) return;
    Ref<GameObject> self(g);
    for (const Ref<Component>& ref : Snapshot(g.m_components))
    {
        Component* c = ref.Get();
        if (!c || c->m_destroying) continue;
        if (!c->m_awoken)
        {
            c->m_awoken = true;
            c->Awake();
        }
        // Awake may have destroyed this object or switched it off, and then the rest of the tree
        // must not wake.
        if (!self || !g.ActiveInHierarchy()) return;
        if (ref && c->m_enabled && !c->m_active) Enable(*c);
        if (!self || !g.ActiveInHierarchy()) return;
    }
    for (const Ref<GameObject>& child : Snapshot(g.m_children))
    {
        // A child moved elsewhere meanwhile wakes with its new parent.
        if (child && child->m_parent == &g) ActivateTree(*child.Get());
        if (!self) return;
    }
}

void Lifecycle::DeactivateTree(GameObject& g)
{
    Ref<GameObject> self(g);
    for (const Ref<Component>& ref : Snapshot(g.m_components))
    {
        // Goes by the component's own active state, because the object may already count as
        // inactive (from OnActiveChanged) or still as active (from DestroyNow).
        if (Component* c = ref.Get(); c && c->m_active) Disable(*c);
        if (!self) return;
    }
    StopRoutinesOf(g);
    for (const Ref<GameObject>& child : Snapshot(g.m_children))
    {
        // A child switched off by its own flag was inactive before, so there is nothing below it
        // to disable.
        if (child && child->m_parent == &g && child->m_activeSelf) DeactivateTree(*child.Get());
        if (!self) return;
    }
}

// --- Building ---

void Lifecycle::EndBuild()
{
    if (--m_buildDepth > 0) return;
    std::vector<Ref<GameObject>> built;
    // Swapped out first, so a build opened by an Awake below collects its objects in an empty
    // list.
    built.swap(m_built);
    // Every pending flag is cleared before the first wake: ActivateTree stops at a pending object,
    // and one walk can reach objects that come later in the list.
    for (auto& r : built)
        if (GameObject* g = r.Get()) g->m_pendingWake = false;
    // Waking is idempotent, so walking from every built object in creation order wakes
    // roots before children and also reaches objects built under existing parents.
    for (auto& r : built)
        if (GameObject* g = r.Get()) ActivateTree(*g);
}

void Lifecycle::OnObjectCreated(GameObject& g)
{
    if (m_buildDepth == 0) return;
    g.m_pendingWake = true;
    m_built.emplace_back(g);
}

// --- The frame's callbacks ---

void Lifecycle::RunPendingStarts()
{
    // Starts queued by a Start run in the same pass.
    for (size_t i = 0; i < m_pendingStarts.size(); ++i)
    {
        Component* c = m_pendingStarts[i].Get();
        if (!c) continue;
        c->m_startQueued = false;
        // One disabled before its turn is dropped here; with the queued flag now clear, the next
        // Enable queues it again.
        if (c->m_started || !c->m_active) continue;
        c->m_started = true;
        c->Start();
    }
    m_pendingStarts.clear();
}

void Lifecycle::ForEachBehaviour(int list, void (Component::*fn)())
{
    // Holds off compaction while any pass runs, nested ones included, since moving entries would
    // make a pass skip some.
    ++m_iterating;
    auto& items = m_behaviours[list];
    // Components enabled during this pass wait for the next one; disabled ones leave a hole.
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i)
    {
        // Read by index each time, because a callback that enables a component may make the list
        // reallocate.
        Component* c = items[i];
        if (c && c->m_started) (c->*fn)();
    }
    --m_iterating;
    // Compacts only when holes exceed both 64 and a quarter of the list: 70 holes among 200
    // entries qualify (280 > 200), 70 among 400 don't.
    if (m_iterating == 0 && m_behaviourHoles[list] > 64 && m_behaviourHoles[list] * 4 > items.size())
        CompactBehaviours();
}

void Lifecycle::CompactBehaviours()
{
    if (m_iterating > 0) return;
    for (int list = 0; list < 3; ++list)
    {
        if (m_behaviourHoles[list] == 0) continue;
        auto& items = m_behaviours[list];
        size_t w = 0;
        for (size_t r = 0; r < items.size(); ++r)
        {
            Component* c = items[r];
            if (!c) continue;
            // Entries keep their order and their stored index moves with them, since Disable uses
            // it to find the slot. The write position never passes the read position, so this
            // works in place.
            c->m_listIndex[list] = static_cast<int32_t>(w);
            items[w++] = c;
        }
        items.resize(w);
        m_behaviourHoles[list] = 0;
    }
}

// --- Destruction ---

void Lifecycle::DestroyDeferred(Object& o, Micros delay)
{
    // Due times follow scaled game time, so a time scale of 0 holds delayed destruction back. A
    // negative delay counts as none.
    m_destroyQueue.push_back({Ref<Object>(o), m_clock.time + std::max<Micros>(0, delay)});
}

void Lifecycle::FlushDestroyQueue()
{
    if (m_destroyQueue.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : m_destroyQueue)
    {
        if (!p.object) continue;
        (p.due <= m_clock.time ? due : later).push_back(p);
    }
    // Replaced before anything is destroyed, so requests made by the callbacks below join the new
    // queue and wait for the next flush.
    m_destroyQueue = std::move(later);
    // An object queued twice, or already gone with its parent, has an empty Ref by its turn and is
    // skipped.
    for (auto& p : due)
        if (Object* o = p.object.Get()) DestroyNow(*o);
}

void Lifecycle::DestroyNow(Object& o)
{
    if (auto* g = dynamic_cast<GameObject*>(&o))
    {
        // Stops an OnDestroy that destroys its own object again from starting a second teardown.
        if (g->m_destroying) return;
        if (g->ActiveInHierarchy()) DeactivateTree(*g);
        Ref<GameObject> ref(*g);
        DestroyObjectTree(*g);
        // The callbacks may have freed the object already, for instance by destroying its parent.
        if (!ref) return;
        std::unique_ptr<GameObject> owned;
        if (g->m_parent)
            owned = g->m_parent->ReleaseChild(*g);
        else
            owned = m_scenes->DetachRoot(*g);
        owned.reset();
    }
    else if (auto* c = dynamic_cast<Component*>(&o))
    {
        if (dynamic_cast<Transform*>(c))
        {
            Log::Error("Can't destroy Transform component of " + c->Name());
            return;
        }
        DestroyComponent(*c);
    }
}

// Runs the callbacks from the leaves up, the reverse of waking. The walk itself frees nothing;
// DestroyNow releases the whole tree afterwards.
void Lifecycle::DestroyObjectTree(GameObject& g)
{
    g.m_destroying = true;
    for (const Ref<GameObject>& child : Snapshot(g.m_children))
        if (child) DestroyObjectTree(*child.Get());
    StopRoutinesOf(g);
    for (const Ref<Component>& ref : Snapshot(g.m_components))
    {
        Component* c = ref.Get();
        if (!c) continue;
        c->m_destroying = true;
        g.ComponentsChanged();
        if (c->m_active) Disable(*c);
        // A component whose Awake never ran gets no OnDestroy either.
        if (ref && c->m_awoken) c->OnDestroy();
    }
}

void Lifecycle::DestroyComponent(Component& c)
{
    if (c.m_destroying) return;
    c.m_destroying = true;
    c.gameObject().ComponentsChanged();
    c.StopAllCoroutines();
    if (c.m_active) Disable(c);
    if (c.m_awoken) c.OnDestroy();
    auto& list = c.gameObject().m_components;
    // Searched for only now, as the callbacks may have added or removed components and shifted the
    // list. Erasing the entry frees the component.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}
} // namespace platform::detail

namespace platform
{
// Null is ignored. Even without a delay the object lives on until the next flush of the queue,
// whereas DestroyImmediate tears it down within the call.
void Destroy(Object* o, float delay)
{
    if (o) detail::Runtime::Current().lifecycle.DestroyDeferred(*o, detail::ToMicros(delay));
}

void DestroyImmediate(Object* o)
{
    if (o) detail::Runtime::Current().lifecycle.DestroyNow(*o);
}
} // namespace platform
