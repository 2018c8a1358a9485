#pragma once
// Small synthesis kit for the procedural sound library: noise, filters, envelopes, a formant voice
// and a circular buffer for seamless loops. Everything runs at 48 kHz on mono float buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace content::synth
{
constexpr int kRate = 48000;
constexpr float kPi = 3.14159265358979f;

using Buffer = std::vector<float>;

inline size_t Frames(float seconds) { return static_cast<size_t>(seconds * kRate); }
inline float Seconds(size_t frame) { return static_cast<float>(frame) / kRate; }

/// Deterministic noise and random choices; every sound seeds its own.
class Rng
{
public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next();
    /// [0, 1)
    float Unit();
    /// [-1, 1)
    float Noise() { return Unit() * 2.0f - 1.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    uint64_t m_state;
};

/// Second-order filter (the usual cookbook forms). Coefficients may change every sample.
class Biquad
{
public:
    enum class Type
    {
        LowPass,
        HighPass,
        /// Peak gain 1 at the centre frequency.
        BandPass
    };
    void Set(Type type, float frequency, float q);
    float Process(float x);

private:
    float m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    float m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

/// One-pole low-pass, for smoothing and gentle tone control.
class OnePole
{
public:
    void Set(float frequency);
    float Process(float x) { return m_y += m_a * (x - m_y); }

private:
    float m_a = 1, m_y = 0;
};

/// Smooth random motion in [-1, 1], changing about `rate` times a second.
class Wander
{
public:
    Wander(Rng& rng, float rate) : m_rng(rng), m_rate(rate) {}
    float Next();

private:
    Rng& m_rng;
    float m_rate;
    float m_from = 0, m_to = 0, m_phase = 1;
};

// --- Envelopes ---
/// Linear attack over `attack` seconds, then exponential decay with time constant `tau`.
float Hit(float t, float attack, float tau);
/// Frequency gliding exponentially from `from` to `to` with time constant `tau`.
float Glide(float t, float from, float to, float tau);

// --- Voice stand-ins ---
/// A point on a voice's contour: pitch, three formants, voiced level, breath (noise through the
/// formants) and hiss (high noise, for s/th/f). Values are interpolated between points.
struct VoicePoint
{
    float time;
    float f0;
    float f1, f2, f3;
    float voiced;
    float breath;
    float hiss;
};
/// Renders a formant voice along `contour` (sorted by time); `formantScale` lifts a smaller
/// speaker's vocal tract, `rough` adds jitter and growl.
Buffer Voice(const std::vector<VoicePoint>& contour, float formantScale, float rough, Rng& rng);

// --- Buffers ---
/// Adds `src` × `gain` into `dst` starting at `offset` (grows `dst` as needed).
void Add(Buffer& dst, const Buffer& src, size_t offset = 0, float gain = 1);
/// Scales so the largest magnitude is `peak`.
void Normalize(Buffer& b, float peak);
/// Soft saturation: tanh with the given drive, level kept.
void Saturate(Buffer& b, float drive);
/// Short fades at both ends, so a one-shot never starts or stops on a step.
void Declick(Buffer& b, float fadeIn = 0.001f, float fadeOut = 0.01f);
/// Folds the last `overlap` frames back over the start with an equal-power crossfade, so the
/// buffer (now `overlap` shorter) loops without a seam.
void FoldLoop(Buffer& b, size_t overlap);

/// A stereo loop that events are written into modulo its length, so tails wrap round to the
/// start and the loop is seamless by construction.
class LoopBuffer
{
public:
    explicit LoopBuffer(size_t frames) : m_left(frames), m_right(frames) {}
    size_t Frames() const { return m_left.size(); }
    /// Adds a mono event at `start` with the given gain and pan (-1 left .. 1 right).
    void Add(const Buffer& event, size_t start, float gain, float pan);
    /// Echoes of the whole loop `delay` frames apart, each `feedback` quieter, alternating sides.
    void PingPong(size_t delay, float feedback, int taps, float wet);
    /// Interleaved stereo normalised to `peak`.
    std::vector<float> Interleaved(float peak) const;

private:
    Buffer m_left, m_right;
};
} // namespace content::synth
