#pragma once
// CPU particle system: emission over time and in bursts, simple physics, drawn as camera-facing quads.
#include "platform/render/Texture.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace platform
{
namespace detail
{
class ParticleLists;
} // namespace detail

/// Simulated once per frame (headless too) after LateUpdate, with the frame's game time (or unscaled
/// time when `useUnscaledTime`). Emitted particles keep moving whether or not the system plays; Play and
/// Stop only start and stop emission. Deactivating the object clears it; activating it plays it again
/// when `playOnAwake` is set.
class ParticleSystem : public Component
{
public:
    /// A value picked uniformly between min and max for each particle.
    struct Range
    {
        float min = 0, max = 0;
        Range(float v = 0) : min(v), max(v) {}
        Range(float lo, float hi) : min(lo), max(hi) {}
    };
    /// A colour picked uniformly between two colours (component-wise lerp) for each particle.
    struct ColorRange
    {
        Color min = Color::White(), max = Color::White();
        ColorRange(Color c = Color::White()) : min(c), max(c) {}
        ColorRange(Color lo, Color hi) : min(lo), max(hi) {}
    };
    struct Burst
    {
        /// Seconds into each loop of the system. [Units: s]
        float time = 0;
        int count = 10;
        /// Repeats of the burst, `interval` seconds apart.
        int cycles = 1;
        float interval = 0.01f;
    };
    enum class SimulationSpace
    {
        /// Particles move with the system's transform.
        Local,
        /// Particles stay where they were emitted.
        World
    };
    enum class Shape
    {
        /// From the origin along +Z.
        Point,
        /// From inside a sphere of `shapeRadius`, outward.
        Sphere,
        /// As Sphere, the +Z half only.
        Hemisphere,
        /// From a disc of `shapeRadius` in the X/Y plane, spreading up to `shapeAngle` around +Z.
        Cone,
        /// From inside a box of `shapeBoxSize`, along +Z.
        Box
    };
    enum class Alignment
    {
        /// Quads face the camera, turned by the particle's roll.
        View,
        /// Quads lie in the X/Y plane of the particle's own 3D rotation (ground marks).
        World
    };
    enum class StopBehavior
    {
        StopEmitting,
        StopEmittingAndClear
    };
    enum class StopAction
    {
        None,
        /// Deactivates the object once it has stopped and its last particle died.
        Disable,
        Destroy
    };

    /// A copy of one particle's state.
    struct Particle
    {
        /// In simulation space (local to the transform, or world).
        Vector3 position{0};
        Vector3 velocity{0};
        Quaternion rotation3D{1, 0, 0, 0};
        /// Drawn with `rotation3D` whatever the system's alignment.
        bool oriented = false;
        /// Roll of a camera-facing quad. [Units: degrees]
        float rotation = 0;
        float startSize = 1;
        Color startColor = Color::White();
        float lifetime = 1;
        float age = 0;
    };

    /// The live particles, oldest first; each read assembles a copy.
    class ParticleView
    {
    public:
        size_t size() const { return m_system->m_ages.size(); }
        bool empty() const { return size() == 0; }
        Particle operator[](size_t i) const;

    private:
        friend class ParticleSystem;
        explicit ParticleView(const ParticleSystem& system) : m_system(&system) {}
        const ParticleSystem* m_system;
    };

    /// Overrides for Emit; unset values come from the system's settings and shape.
    struct EmitParams
    {
        /// In simulation space.
        std::optional<Vector3> position;
        std::optional<Vector3> velocity;
        /// Euler angles in degrees; the particle is drawn oriented by them.
        std::optional<Vector3> rotation3D;
        std::optional<float> startSize;
        std::optional<float> startLifetime;
        std::optional<Color> startColor;
    };

    ParticleSystem();

    // --- Main ---
    /// Length of one loop. [Units: s] [Limit: > 0]
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    /// [Units: s]
    float startDelay = 0;
    /// [Units: s]
    Range startLifetime{5};
    /// [Units: m/s]
    Range startSpeed{5};
    /// [Units: m]
    Range startSize{1};
    /// [Units: degrees]
    Range startRotation{0};
    ColorRange startColor;
    /// Multiplies the world's gravity (9.81 m/s^2 down).
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    /// Emission stops while this many particles are alive.
    int maxParticles = 1000;
    StopAction stopAction = StopAction::None;

    // --- Emission ---
    /// [Units: particles/s]
    float rateOverTime = 10;
    std::vector<Burst> bursts;

    // --- Shape ---
    Shape shape = Shape::Cone;
    /// [Units: m]
    float shapeRadius = 1;
    /// [Units: degrees]
    float shapeAngle = 25;
    Vector3 shapeBoxSize{1, 1, 1};

    // --- Over the lifetime ---
    /// Colour multiplier reached at the end of life (from white at birth).
    Color endColor = Color::White();
    /// Size multiplier reached at the end of life (from 1 at birth).
    float endSize = 1;
    /// Fraction of the speed lost per second. [Units: 1/s]
    float drag = 0;

    // --- Drawing ---
    /// Without a texture particles are soft round dots.
    std::shared_ptr<Texture> texture;
    /// Adds light (fire, sparks) instead of blending over (dust, smoke).
    bool additive = false;
    Alignment alignment = Alignment::View;

    // --- Control ---
    /// Starts emitting (from the start of a loop when it was stopped). Already playing: no change.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    /// Removes every particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not (capped by `maxParticles`).
    void Emit(int count);
    void Emit(const EmitParams& params, int count);

    /// Emitting, or past its last loop with particles still alive. False from the moment of Stop.
    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const { return m_playing && m_emitting; }
    /// Playing, or any particle alive (in the children too when asked).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(m_ages.size()); }
    /// Seconds into the current loop.
    float Time() const { return m_loopTime; }
    ParticleView Particles() const { return ParticleView(*this); }

    /// One step of the simulation; the renderer calls it once per frame for every busy system.
    /// Returns whether the system is still busy (particles alive, playing, or its stop action due):
    /// an idle one is stepped again only once it plays or emits.
    bool Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::ParticleLists;

    void Spawn(const EmitParams* params);
    void EmitSegment(float from, float to);
    float Pick(const Range& r);
    void Finish();
    bool Busy() const { return m_playing || m_finishing || !m_ages.empty(); }
    /// Onto the renderer's busy list, when active.
    void Wake();
    void Age(float dt);
    /// Drops the particles whose age reached their lifetime.
    void Expire();
    void Move(float dt);
    void ClearParticles();

    // What a frame's step reads, one array per field in emission order, so aging touches four bytes
    // a particle and moving 24; what only drawing reads stays put in a pool while older particles die.
    std::vector<Vector3> m_positions, m_velocities;
    std::vector<float> m_ages, m_lifetimes;
    std::vector<uint32_t> m_lookSlots;
    struct Look
    {
        Quaternion rotation3D{1, 0, 0, 0};
        Color startColor;
        float rotation = 0, startSize = 1;
        bool oriented = false;
    };
    std::vector<Look> m_looks;
    std::vector<uint32_t> m_freeLooks;
    // Per particle: still integrated. A particle at rest (no velocity, no fall this frame) stays bit
    // for bit where it is under any step whose fall has the same signed zeros, so it is skipped.
    std::vector<uint8_t> m_moving;
    size_t m_movingCount = 0;
    // Signs of the zero fall the resting particles settled under; -1: nothing rests.
    int m_restSigns = -1;
    // Aging that surely expires nothing (rounding allowed for); below zero, expiries are looked for.
    double m_quiet = std::numeric_limits<double>::infinity();
    float m_maxLifetime = 0; // since the last clear: bounds what an age rounds by
    bool m_playing = false;
    bool m_emitting = false;
    bool m_finishing = false; // emission ended; the stop action waits for the last particle
    float m_delayLeft = 0;
    float m_loopTime = 0;
    float m_rateCarry = 0;
    std::minstd_rand m_random;
    // Kept by detail::ParticleLists.
    uint64_t m_listOrder = 0;
    bool m_listed = false, m_busy = false;
};
} // namespace platform
