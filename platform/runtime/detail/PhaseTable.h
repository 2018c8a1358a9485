#pragma once
// Who runs each phase: the engine runs its own (updates, routines, tasks, the end of frame), every
// other phase has at most one system.
#include "platform/runtime/Engine.h"

#include <memory>
#include <vector>

namespace platform::detail
{
class PhaseTable
{
public:
    /// The phases the engine runs itself; no system may claim them.
    static bool EngineOwned(Phase phase);

    /// Takes `system` into the table. A phase the engine or another system owns is a programming
    /// error (std::logic_error) and takes nothing.
    void Add(std::unique_ptr<EngineSystem> system);
    EngineSystem* Owner(Phase phase) const { return m_owners[static_cast<size_t>(phase)]; }
    const std::vector<std::unique_ptr<EngineSystem>>& Systems() const { return m_systems; }
    /// Each system once, in the order of the first phase it owns, then those owning none by creation.
    std::vector<EngineSystem*> InOrder() const;
    /// Empties the table and hands its systems over in creation order.
    std::vector<std::unique_ptr<EngineSystem>> TakeAll();

private:
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    EngineSystem* m_owners[kPhaseCount] = {};
};
} // namespace platform::detail
