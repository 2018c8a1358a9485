/*
 * Owns the physics world and maps engine phases onto it: step, then trigger delivery, then drawing
 * poses. A file-level pointer to the latest system gives queries a quick way in.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/detail/World.h"
#include "platform/runtime/Time.h"

namespace platform
{
namespace
{
// Queries run thousands of times a step; skip the engine's system lookup for them.
PhysicsSystem* g_instance = nullptr;
} // namespace

PhysicsSystem::PhysicsSystem() : m_world(std::make_unique<detail::World>())
{
    g_instance = this;
}

PhysicsSystem::~PhysicsSystem()
{
    // If a newer system has taken the pointer, destroying this one must leave it alone.
    if (g_instance == this) g_instance = nullptr;
}

PhysicsSystem& PhysicsSystem::Get()
{
    // Without a registered instance the engine lookup supplies one.
    return g_instance ? *g_instance : Engine::Get().System<PhysicsSystem>();
}

void PhysicsSystem::OnSimulate(float dt)
{
    m_world->Step(dt);
}

void PhysicsSystem::OnAfterSimulate()
{
    m_world->DeliverTriggers();
}

void PhysicsSystem::OnPostLateUpdate()
{
    m_world->UpdateDrawPoses(Time::FixedStepAlpha());
}

void PhysicsSystem::OnShutdown()
{
    m_world->BeginShutdown();
}
std::span<const Phase> PhysicsSystem::Phases() const
{
    // Static, because the returned span refers to this array after the call ends.
    static constexpr Phase kPhases[] = {Phase::Simulation, Phase::Triggers, Phase::PhysicsPoses};
    return kPhases;
}

void PhysicsSystem::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::Simulation: OnSimulate(Time::DeltaTime()); break;
    case Phase::Triggers: OnAfterSimulate(); break;
    case Phase::PhysicsPoses: OnPostLateUpdate(); break;
    default: break;
    }
}
} // namespace platform
