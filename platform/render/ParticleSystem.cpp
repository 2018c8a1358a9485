#include "platform/render/ParticleSystem.h"

#include "platform/render/Renderer.h"
#include "platform/render/detail/SceneLists.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace platform
{
namespace
{
// Each system draws from its own generator so effects never disturb the game's random stream.
std::atomic<uint32_t> g_nextSeed{20240611u};

std::vector<ParticleSystem*> Targets(ParticleSystem& self, bool withChildren)
{
    if (!withChildren) return {&self};
    return self.GetComponentsInChildren<ParticleSystem>(false);
}
} // namespace

ParticleSystem::ParticleSystem() : m_random(g_nextSeed.fetch_add(7919u)) {}

float ParticleSystem::Pick(const Range& r)
{
    if (r.min == r.max) return r.min;
    return r.min + (r.max - r.min) * std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random);
}

void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* ps : Targets(*this, withChildren))
    {
        if (ps->IsEmitting()) continue;
        ps->m_playing = true;
        ps->m_emitting = true;
        ps->m_finishing = false;
        ps->m_loopTime = 0;
        ps->m_rateCarry = 0;
        ps->m_delayLeft = ps->startDelay;
    }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior)
{
    for (ParticleSystem* ps : Targets(*this, withChildren))
    {
        if (ps->m_playing) ps->m_finishing = true;
        ps->m_playing = false;
        ps->m_emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps->m_particles.clear();
    }
}

void ParticleSystem::Clear(bool withChildren)
{
    for (ParticleSystem* ps : Targets(*this, withChildren))
        ps->m_particles.clear();
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        Spawn(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count)
{
    for (int i = 0; i < count; ++i)
        Spawn(&params);
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (m_playing || !m_particles.empty()) return true;
    if (!withChildren) return false;
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(false))
        if (ps->m_playing || !ps->m_particles.empty()) return true;
    return false;
}

void ParticleSystem::Simulate(float dt)
{
    dt = std::max(0.0f, dt);
    Vector3 gravity(0, -9.81f * gravityModifier, 0);
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform().Rotation()) * gravity;
    const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    std::erase_if(m_particles,
                  [&](Particle& p)
                  {
                      p.age += dt;
                      if (p.age >= p.lifetime) return true;
                      p.velocity = (p.velocity + gravity * dt) * keep;
                      p.position += p.velocity * dt;
                      return false;
                  });

    if (m_playing && m_emitting && dt > 0)
    {
        float remaining = dt;
        const float delay = std::min(remaining, m_delayLeft);
        m_delayLeft -= delay;
        remaining -= delay;
        const float loop = std::max(duration, 1e-3f);
        // A long frame may cross the end of a loop: emit each loop's share with its own bursts.
        // Rounding leaves crumbs of time at loop ends; they must not fire the next loop's bursts.
        while (remaining > 1e-6f && m_emitting)
        {
            const float segment = std::min(remaining, loop - m_loopTime);
            EmitSegment(m_loopTime, m_loopTime + segment);
            m_loopTime += segment;
            remaining -= segment;
            if (m_loopTime >= loop - 1e-6f)
            {
                if (looping)
                    m_loopTime = 0;
                else
                {
                    m_loopTime = loop;
                    m_emitting = false;
                    m_finishing = true;
                }
            }
        }
    }
    if (m_finishing && m_particles.empty()) Finish();
}

void ParticleSystem::EmitSegment(float from, float to)
{
    if (rateOverTime > 0)
    {
        m_rateCarry += rateOverTime * (to - from);
        const int n = static_cast<int>(m_rateCarry);
        m_rateCarry -= static_cast<float>(n);
        Emit(n);
    }
    for (const Burst& b : bursts)
        for (int c = 0; c < std::max(1, b.cycles); ++c)
        {
            const float t = b.time + static_cast<float>(c) * b.interval;
            if (t >= from && t < to) Emit(b.count);
        }
}

void ParticleSystem::Spawn(const EmitParams* params)
{
    if (static_cast<int>(m_particles.size()) >= maxParticles) return;
    auto unit = [&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random); };
    Vector3 pos(0), dir(0, 0, 1);
    switch (shape)
    {
    case Shape::Point:
        break;
    case Shape::Sphere:
    case Shape::Hemisphere:
    {
        Vector3 v;
        do
            v = Vector3(unit(), unit(), unit()) * 2.0f - 1.0f;
        while (glm::dot(v, v) > 1.0f);
        if (shape == Shape::Hemisphere) v.z = std::abs(v.z);
        pos = v * shapeRadius;
        dir = glm::length(v) > 1e-4f ? glm::normalize(v) : Vector3(0, 0, 1);
        break;
    }
    case Shape::Cone:
    {
        const float r = std::sqrt(unit());
        const float phi = 2.0f * std::numbers::pi_v<float> * unit();
        const float a = glm::radians(shapeAngle) * r;
        pos = Vector3(std::cos(phi), std::sin(phi), 0) * (r * shapeRadius);
        dir = {std::sin(a) * std::cos(phi), std::sin(a) * std::sin(phi), std::cos(a)};
        break;
    }
    case Shape::Box:
        pos = (Vector3(unit(), unit(), unit()) - 0.5f) * shapeBoxSize;
        break;
    }
    Vector3 vel = dir * Pick(startSpeed);
    if (simulationSpace == SimulationSpace::World)
    {
        pos = transform().TransformPoint(pos);
        vel = transform().Rotation() * vel;
    }

    Particle p;
    p.position = params && params->position ? *params->position : pos;
    p.velocity = params && params->velocity ? *params->velocity : vel;
    if (params && params->rotation3D)
    {
        p.rotation3D = math::Euler(*params->rotation3D);
        p.oriented = true;
    }
    p.rotation = Pick(startRotation);
    p.startSize = params && params->startSize ? *params->startSize : Pick(startSize);
    p.lifetime =
        std::max(1e-3f, params && params->startLifetime ? *params->startLifetime : Pick(startLifetime));
    if (params && params->startColor)
        p.startColor = *params->startColor;
    else
    {
        const float t = startColor.min == startColor.max ? 0.0f : unit();
        const Color &a = startColor.min, &b = startColor.max;
        p.startColor = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                        a.a + (b.a - a.a) * t};
    }
    m_particles.push_back(p);
}

void ParticleSystem::Finish()
{
    m_finishing = false;
    m_playing = false;
    if (stopAction == StopAction::Disable)
        gameObject().SetActive(false);
    else if (stopAction == StopAction::Destroy)
        Destroy(&gameObject());
}

void ParticleSystem::OnEnable()
{
    Renderer::Get().Lists().particles.Add(this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable()
{
    Renderer::Get().Lists().particles.Remove(this);
    m_particles.clear();
    m_playing = m_emitting = m_finishing = false;
}
} // namespace platform
