#pragma once
// The renderer's particle systems: every active one, and the busy ones the frame's pass steps.
#include "platform/runtime/Object.h"

#include <cstdint>
#include <vector>

namespace platform
{
class ParticleSystem;
} // namespace platform

namespace platform::detail
{
/// Active systems in enable order, and among them the busy ones (particles alive, emitting, or a
/// stop action pending) in the same order, so a frame costs an idle system nothing.
class ParticleLists
{
public:
    struct Entry
    {
        /// Enable order; the busy list is sorted by it.
        uint64_t order = 0;
        ParticleSystem* system = nullptr;
    };

    void Add(ParticleSystem& ps);
    void Remove(ParticleSystem& ps);
    /// Puts an active system on the busy list (it stays there until a step finds it idle).
    void Wake(ParticleSystem& ps);
    /// Busy systems in enable order.
    const std::vector<Entry>& Busy() const { return m_busy; }

    /// Steps every busy system once, in enable order; `step` returns whether the system is still
    /// busy. A step may enable, disable or wake systems (a stop action, the game code it runs): the
    /// walk then ends on the systems that were active when it began, as if it walked a copy.
    template <class Step> void Walk(Step&& step)
    {
        m_walking = true;
        for (m_cursor = 0; m_cursor < m_busy.size() && !m_detached; ++m_cursor)
        {
            ParticleSystem& ps = *m_busy[m_cursor].system;
            Settle(ps, step(ps));
        }
        for (size_t i = 0; i < m_rest.size(); ++i)
            if (ParticleSystem* ps = m_rest[i].Get(); ps && IsBusy(*ps)) Settle(*ps, step(*ps));
        EndWalk();
    }

private:
    static bool IsBusy(const ParticleSystem& ps);
    /// Drops a system its step found idle.
    void Settle(ParticleSystem& ps, bool busy);
    /// Before the first change during a walk: the rest of the walk goes over a copy.
    void Detach();
    void EndWalk();
    std::vector<Entry>::iterator Find(const ParticleSystem& ps);

    std::vector<ParticleSystem*> m_items;
    std::vector<Entry> m_busy; // during a walk, systems found idle leave empty entries
    uint64_t m_nextOrder = 1;
    bool m_walking = false, m_detached = false;
    size_t m_cursor = 0;
    std::vector<Ref<ParticleSystem>> m_rest;
};
} // namespace platform::detail
