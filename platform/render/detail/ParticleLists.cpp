/*
 * Keeps every enabled particle system in one list and the busy ones in a second, sorted by enable
 * order. Add and Remove maintain the first, Wake and Settle the second. While Walk is stepping,
 * the first change calls Detach, and the rest of the walk runs from m_rest.
 */
#include "platform/render/detail/ParticleLists.h"

#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace platform::detail
{
bool ParticleLists::IsBusy(const ParticleSystem& ps)
{
    // Walk is a template in the header, where ParticleSystem is only declared, so the flag is read
    // here.
    return ps.m_busy;
}

void ParticleLists::Add(ParticleSystem& ps)
{
    if (m_walking && !m_detached) Detach();
    // Orders only grow, so appending keeps m_items sorted; a system enabled again goes to the end.
    ps.m_listOrder = m_nextOrder++;
    ps.m_listed = true;
    m_items.push_back(&ps);
}

void ParticleLists::Remove(ParticleSystem& ps)
{
    if (!ps.m_listed) return;
    if (m_walking && !m_detached) Detach();
    if (auto it = std::find(m_items.begin(), m_items.end(), &ps); it != m_items.end()) m_items.erase(it);
    if (ps.m_busy)
    {
        auto it = Find(ps);
        if (m_walking)
            it->system = nullptr;
        else
            m_busy.erase(it);
    }
    ps.m_listed = ps.m_busy = false;
}

void ParticleLists::Wake(ParticleSystem& ps)
{
    if (!ps.m_listed || ps.m_busy) return;
    // Inserting shifts later entries, so the walk must stop using m_cursor first.
    if (m_walking && !m_detached) Detach();
    const auto at = std::upper_bound(m_busy.begin(), m_busy.end(), ps.m_listOrder,
                                     [](uint64_t order, const Entry& e) { return order < e.order; });
    m_busy.insert(at, {ps.m_listOrder, &ps});
    ps.m_busy = true;
}

void ParticleLists::Settle(ParticleSystem& ps, bool busy)
{
    // The entry is emptied, not erased, so m_cursor still points at the right place.
    if (busy || !ps.m_busy) return;
    (m_detached ? *Find(ps) : m_busy[m_cursor]).system = nullptr;
    ps.m_busy = false;
}

void ParticleLists::Detach()
{
    m_detached = true;
    // This must run before m_items changes, while the system being stepped is still listed.
    const auto current = std::find(m_items.begin(), m_items.end(), m_busy[m_cursor].system);
    m_rest.assign(current + 1, m_items.end());
}

void ParticleLists::EndWalk()
{
    std::erase_if(m_busy, [](const Entry& e) { return !e.system; });
    m_rest.clear();
    m_walking = m_detached = false;
}

std::vector<ParticleLists::Entry>::iterator ParticleLists::Find(const ParticleSystem& ps)
{
    // Entries left empty this walk may share the order; the system is listed busy, so it is there.
    auto it = std::lower_bound(m_busy.begin(), m_busy.end(), ps.m_listOrder,
                               [](const Entry& e, uint64_t order) { return e.order < order; });
    while (it->system != &ps)
        ++it;
    return it;
}
} // namespace platform::detail
