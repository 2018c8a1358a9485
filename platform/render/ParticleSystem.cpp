/*
 * Steps particles on the CPU. A step ages them and drops the expired, moves the rest, then emits
 * what the elapsed time calls for, so a particle emitted there is first aged and moved by the next
 * step. State sits in parallel arrays sharing one index, while values that only drawing needs stay
 * in a pool reached through a slot number. Two shortcuts save work: a time allowance that tells
 * when to look for expiries, and flags that skip particles at rest. Playing and spawning wake the
 * system, and the step's result tells whether it still has work.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/render/Renderer.h"
#include "platform/render/detail/ParticleLists.h"
#include "platform/render/detail/SceneLists.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace platform
{
namespace
{
// Each system draws from its own generator so effects never disturb the game's random stream.
std::atomic<uint32_t> g_nextSeed{20240611u};

// A float sum or difference rounds by at most half an ulp (2^-24 of the result); the expiry bound
// allows for four times that.
constexpr double kAgeRounding = 1.0 / (1 << 22);

std::vector<ParticleSystem*> Targets(ParticleSystem& self, bool withChildren)
{
    if (!withChildren) return {&self};
    return self.GetComponentsInChildren<ParticleSystem>(false);
}

bool SameBits(const Vector3& a, const Vector3& b)
{
    // Compares bytes because == takes 0.0 and -0.0 as equal, and that sign is what Settled has to
    // notice.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The signs of a zero fall (gravity times the step), or -1 when it is not zero.
int RestSigns(const Vector3& fall)
{
    if (fall != Vector3(0)) return -1;
    // One bit per axis: a world-space fall of (0, -0, 0), which a zero gravityModifier gives,
    // returns 2.
    return int(std::signbit(fall.x)) | int(std::signbit(fall.y)) << 1 | int(std::signbit(fall.z)) << 2;
}

// A particle without velocity, under a zero fall, can only see a step flip the sign of a zero. If
// this one flips none, no later one with the same signed zero fall will: the step length and the
// drag only scale zeros by non-negative factors.
bool Settled(const Vector3& position, const Vector3& velocity, const Vector3& fall, float keep, float dt)
{
    if (velocity != Vector3(0)) return false;
    const Vector3 v = (velocity + fall) * keep;
    return SameBits(v, velocity) && SameBits(position + v * dt, position);
}
} // namespace

ParticleSystem::ParticleSystem() : m_random(g_nextSeed.fetch_add(7919u)) {}

ParticleSystem::Particle ParticleSystem::ParticleView::operator[](size_t i) const
{
    const ParticleSystem& s = *m_system;
    // Index and slot differ once an expiry has shifted the arrays, so the look must be reached
    // through the slot.
    const Look& look = s.m_looks[s.m_lookSlots[i]];
    Particle p;
    p.position = s.m_positions[i];
    p.velocity = s.m_velocities[i];
    p.rotation3D = look.rotation3D;
    p.oriented = look.oriented;
    p.rotation = look.rotation;
    p.startSize = look.startSize;
    p.startColor = look.startColor;
    p.lifetime = s.m_lifetimes[i];
    p.age = s.m_ages[i];
    return p;
}

float ParticleSystem::Pick(const Range& r)
{
    // A fixed value takes no random number, so it leaves the generator where it was.
    if (r.min == r.max) return r.min;
    return r.min + (r.max - r.min) * std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random);
}

void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* ps : Targets(*this, withChildren))
    {
        // Tests emission, not m_playing, so a system past its last loop with particles still alive
        // starts over.
        if (ps->IsEmitting()) continue;
        ps->m_playing = true;
        ps->m_emitting = true;
        // Drops a stop action still waiting from an earlier stop; otherwise Finish would end the
        // new run once no particle is left.
        ps->m_finishing = false;
        ps->m_loopTime = 0;
        ps->m_rateCarry = 0;
        ps->m_delayLeft = ps->startDelay;
        ps->Wake();
    }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior)
{
    for (ParticleSystem* ps : Targets(*this, withChildren))
    {
        // Only a playing system owes a stop action. It runs in a later Simulate once no particle
        // is left, and m_finishing keeps the system busy until then.
        if (ps->m_playing) ps->m_finishing = true;
        ps->m_playing = false;
        ps->m_emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps->ClearParticles();
    }
}

void ParticleSystem::Clear(bool withChildren)
{
    for (ParticleSystem* ps : Targets(*this, withChildren))
        ps->ClearParticles();
}

void ParticleSystem::ClearParticles()
{
    m_positions.clear();
    m_velocities.clear();
    m_ages.clear();
    m_lifetimes.clear();
    m_lookSlots.clear();
    m_looks.clear();
    m_freeLooks.clear();
    m_moving.clear();
    m_movingCount = 0;
    // With no particles nothing can expire; the next Spawn lowers this to its particle's lifetime.
    m_quiet = std::numeric_limits<double>::infinity();
    m_maxLifetime = 0;
}

void ParticleSystem::Wake()
{
    if (m_listed && !m_busy) Renderer::Get().Lists().particles.Wake(*this);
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
    if (m_playing || !m_ages.empty()) return true;
    if (!withChildren) return false;
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(false))
        if (ps->m_playing || !ps->m_ages.empty()) return true;
    return false;
}

bool ParticleSystem::Simulate(float dt)
{
    // Negative steps become 0, and so does NaN, because the comparison inside std::max is then
    // false and the first argument wins.
    dt = std::max(0.0f, dt);
    if (!m_ages.empty())
    {
        Age(dt);
        Move(dt);
    }

    if (m_playing && m_emitting && dt > 0)
    {
        float remaining = dt;
        // The delay takes only its share of the step: with 0.2 s left and a 0.5 s step, 0.3 s
        // remains for emission.
        const float delay = std::min(remaining, m_delayLeft);
        m_delayLeft -= delay;
        remaining -= delay;
        const float loop = std::max(duration, 1e-3f);
        // A long frame may cross the end of a loop: emit each loop's share with its own bursts.
        // Rounding leaves crumbs of time at loop ends; they must not fire the next loop's bursts.
        while (remaining > 1e-6f && m_emitting)
        {
            // With a 5 s loop at 4.9 s and 0.3 s remaining, this emits for 4.9 to 5.0, then for 0
            // to 0.2 of the next loop.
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
                    // Ends the while loop, yet m_playing stays set until Finish so that IsPlaying
                    // holds while particles live.
                    m_emitting = false;
                    m_finishing = true;
                }
            }
        }
    }
    // Checked after aging, so the stop action comes in the same step that drops the last particle.
    if (m_finishing && m_ages.empty()) Finish();
    return Busy();
}

// Spends the allowance instead of comparing every lifetime. For one particle living 2 s and steps
// of 0.5 s it falls to about 1.5, 1.0 and 0.5, then just below zero, and the fourth step scans.
void ParticleSystem::Age(float dt)
{
    for (float& age : m_ages)
        age += dt;
    // Until the allowance for this aging runs out no particle can have reached its lifetime.
    m_quiet -= static_cast<double>(dt) + (static_cast<double>(m_maxLifetime) + dt) * kAgeRounding;
    // Negated so that NaN scans too: an infinite lifetime makes the subtraction infinity minus
    // infinity.
    if (!(m_quiet >= 0)) Expire();
}

void ParticleSystem::Expire()
{
    // The time left to the particles still alive, in floats: a lifetime less a smaller age is
    // positive and at most 2^-24 of itself above the true difference.
    const size_t n = m_ages.size();
    size_t first = n;
    float left = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < n; ++i)
    {
        const float d = m_lifetimes[i] - m_ages[i];
        // A difference of exactly 0 counts as expired, matching the >= test in the second pass.
        if (d > 0)
            left = std::min(left, d);
        else if (first == n)
            first = i;
    }
    // Shrunk to stay below the true time left; infinite when nobody survives, as after a clear.
    m_quiet = static_cast<double>(left) * (1 - kAgeRounding);
    if (first == n) return;
    // Survivors slide down in order, which keeps the arrays oldest first. If 0 and 2 of four
    // expire, 1 moves to 0, 3 moves to 1 and the size becomes 2.
    size_t kept = first;
    for (size_t i = first; i < n; ++i)
    {
        if (m_ages[i] >= m_lifetimes[i])
        {
            // Only the slot number is given back; the looks of the survivors stay in place.
            m_freeLooks.push_back(m_lookSlots[i]);
            m_movingCount -= m_moving[i];
            continue;
        }
        m_positions[kept] = m_positions[i];
        m_velocities[kept] = m_velocities[i];
        m_ages[kept] = m_ages[i];
        m_lifetimes[kept] = m_lifetimes[i];
        m_lookSlots[kept] = m_lookSlots[i];
        m_moving[kept] = m_moving[i];
        ++kept;
    }
    m_positions.resize(kept);
    m_velocities.resize(kept);
    m_ages.resize(kept);
    m_lifetimes.resize(kept);
    m_lookSlots.resize(kept);
    m_moving.resize(kept);
}

void ParticleSystem::Move(float dt)
{
    Vector3 gravity(0, -9.81f * gravityModifier, 0);
    // Local particles are stored in the transform's axes, so world gravity is turned by the
    // inverse rotation first.
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform().Rotation()) * gravity;
    // Clamped so strong drag stops a particle instead of reversing it: drag 30 over 0.05 s would
    // give -0.5.
    const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    const Vector3 fall = gravity * dt;
    const int signs = RestSigns(fall);
    if (signs != m_restSigns)
    {
        // Whatever rested did so under another fall: it moves again until it settles anew.
        std::fill(m_moving.begin(), m_moving.end(), uint8_t{1});
        m_movingCount = m_moving.size();
        m_restSigns = signs;
    }
    const auto step = [&](size_t i)
    {
        // Velocity changes first and the position uses the new value: from rest, full gravity over
        // 0.1 s gives -0.981 m/s and a drop of 0.0981 m.
        m_velocities[i] = (m_velocities[i] + fall) * keep;
        m_positions[i] += m_velocities[i] * dt;
    };
    // The flags need no update here: all were set when the signs became -1, and Spawn sets those
    // of new particles.
    if (signs < 0) // nothing rests: every particle moves
    {
        for (size_t i = 0; i < m_ages.size(); ++i)
            step(i);
        return;
    }
    if (m_movingCount == 0) return;
    for (size_t i = 0; i < m_ages.size(); ++i)
    {
        if (!m_moving[i]) continue;
        step(i);
        // Tries the next step on the state just reached; if it changes no bit, later steps can
        // skip this particle.
        if (Settled(m_positions[i], m_velocities[i], fall, keep, dt))
        {
            m_moving[i] = 0;
            --m_movingCount;
        }
    }
}

void ParticleSystem::EmitSegment(float from, float to)
{
    if (rateOverTime > 0)
    {
        // Fractions carry over: at 10 per second and 0.016 s steps the carry reaches 1.12 on the
        // seventh, emitting one and keeping 0.12.
        m_rateCarry += rateOverTime * (to - from);
        const int n = static_cast<int>(m_rateCarry);
        m_rateCarry -= static_cast<float>(n);
        Emit(n);
    }
    for (const Burst& b : bursts)
        for (int c = 0; c < std::max(1, b.cycles); ++c)
        {
            const float t = b.time + static_cast<float>(c) * b.interval;
            // Half-open, so a burst on the boundary of two segments fires only in the later one,
            // and one at time 0 fires as a loop starts.
            if (t >= from && t < to) Emit(b.count);
        }
}

void ParticleSystem::Spawn(const EmitParams* params)
{
    if (ParticleCount() >= maxParticles) return;
    auto unit = [&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random); };
    Vector3 pos(0), dir(0, 0, 1);
    switch (shape)
    {
    case Shape::Point:
        break;
    case Shape::Sphere:
    case Shape::Hemisphere:
    {
        // Draws points in the cube until one falls inside the unit ball, which spreads them evenly
        // through its volume; about half are accepted.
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
        // The square root spreads points evenly over the disc's area: a quarter of them land
        // within half the radius.
        const float r = std::sqrt(unit());
        const float phi = 2.0f * std::numbers::pi_v<float> * unit();
        // The tilt grows with the distance from the centre: at 25 degrees a particle starting
        // halfway out leans 12.5.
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
        // Only rotated, so the picked speed is kept.
        vel = transform().Rotation() * vel;
    }

    Look look;
    if (params && params->rotation3D)
    {
        look.rotation3D = math::Euler(*params->rotation3D);
        look.oriented = true;
    }
    look.rotation = Pick(startRotation);
    look.startSize = params && params->startSize ? *params->startSize : Pick(startSize);
    const float lifetime =
        std::max(1e-3f, params && params->startLifetime ? *params->startLifetime : Pick(startLifetime));
    if (params && params->startColor)
        look.startColor = *params->startColor;
    else
    {
        // One factor serves all four channels, so the colour lies on the line between the two
        // ends.
        const float t = startColor.min == startColor.max ? 0.0f : unit();
        const Color &a = startColor.min, &b = startColor.max;
        look.startColor = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                           a.a + (b.a - a.a) * t};
    }
    // A new slot is added only when all are in use, so the pool never outgrows the peak number of
    // live particles.
    if (m_freeLooks.empty())
    {
        m_lookSlots.push_back(static_cast<uint32_t>(m_looks.size()));
        m_looks.push_back(look);
    }
    else
    {
        m_lookSlots.push_back(m_freeLooks.back());
        m_looks[m_freeLooks.back()] = look;
        m_freeLooks.pop_back();
    }
    // Overrides are already in simulation space and so skip the transform above.
    m_positions.push_back(params && params->position ? *params->position : pos);
    m_velocities.push_back(params && params->velocity ? *params->velocity : vel);
    m_ages.push_back(0);
    m_lifetimes.push_back(lifetime);
    m_moving.push_back(1);
    ++m_movingCount;
    m_quiet = std::min(m_quiet, static_cast<double>(lifetime));
    m_maxLifetime = std::max(m_maxLifetime, lifetime);
    Wake();
}

void ParticleSystem::Finish()
{
    // Cleared before the action so that a later step does not run it again.
    m_finishing = false;
    m_playing = false;
    if (stopAction == StopAction::Disable)
        gameObject().SetActive(false);
    else if (stopAction == StopAction::Destroy)
        Destroy(&gameObject());
}

void ParticleSystem::OnEnable()
{
    // Must come before Play, because Wake ignores a system that is not listed.
    Renderer::Get().Lists().particles.Add(*this);
    if (playOnAwake) Play(false);
    if (Busy()) Wake(); // particles emitted while it was off
}

void ParticleSystem::OnDisable()
{
    Renderer::Get().Lists().particles.Remove(*this);
    ClearParticles();
    // Clearing m_finishing also drops a stop action that was still waiting.
    m_playing = m_emitting = m_finishing = false;
}
} // namespace platform
