#include "platform/runtime/detail/PhaseTable.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform::detail
{
bool PhaseTable::EngineOwned(Phase phase)
{
    switch (phase)
    {
    case Phase::FixedUpdate:
    case Phase::Update:
    case Phase::Routines:
    case Phase::LateUpdate:
    case Phase::Tasks:
    case Phase::Destruction:
    case Phase::SceneLoads: return true;
    default: return false;
    }
}

void PhaseTable::Add(std::unique_ptr<EngineSystem> system)
{
    for (Phase p : system->Phases())
        if (EngineOwned(p) || Owner(p))
            throw std::logic_error(std::string("phase ") + PhaseName(p) + " already has an owner");
    // A phase may create a system (the first audio source enabled by a click): it joins the table
    // at once, and the frame picks it up from its next phase on.
    for (Phase p : system->Phases()) m_owners[static_cast<size_t>(p)] = system.get();
    m_systems.push_back(std::move(system));
}

std::vector<EngineSystem*> PhaseTable::InOrder() const
{
    std::vector<EngineSystem*> out;
    for (EngineSystem* s : m_owners)
        if (s && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    for (const auto& s : m_systems)
        if (s && std::find(out.begin(), out.end(), s.get()) == out.end()) out.push_back(s.get());
    return out;
}

std::vector<std::unique_ptr<EngineSystem>> PhaseTable::TakeAll()
{
    std::fill(std::begin(m_owners), std::end(m_owners), nullptr);
    return std::exchange(m_systems, {});
}
} // namespace platform::detail
