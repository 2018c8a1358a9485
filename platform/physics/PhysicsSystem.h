#pragma once
// The engine system behind the physics components: steps the world once per physics step, delivers
// trigger callbacks after it and places interpolated bodies for drawing.
#include "platform/runtime/Engine.h"

#include <memory>

namespace platform
{
namespace detail
{
class World;
}

class PhysicsSystem final : public EngineSystem
{
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    /// The running engine's physics system, created on first use.
    static PhysicsSystem& Get();

    /// Before the other systems, so drawing poses are in place when cameras read them.
    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;
    void OnSimulate(float dt);
    void OnAfterSimulate();
    void OnPostLateUpdate();
    void OnShutdown() override;

    detail::World& Impl() { return *m_world; }

private:
    std::unique_ptr<detail::World> m_world;
};
} // namespace platform
