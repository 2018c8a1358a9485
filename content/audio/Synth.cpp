/*
 * Builds sounds as float samples from noise, filters, envelopes and a formant voice model. The
 * generators and filters yield one sample per call and carry their history forward, so each signal
 * needs its own instance, fed in time order. Voice runs them along a contour to fill a mono
 * buffer, which the buffer functions then mix or reshape in place. LoopBuffer gathers such buffers
 * into a circular stereo loop; PingPong echoes only what was added before it, and Interleaved
 * scales the result for output.
 */
#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace content::synth
{
// Xorshift with a multiplied output. The state must not be zero: shifts and xors would keep it at
// zero, and every result would be 0.
uint64_t Rng::Next()
{
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 24 bits, which a float holds exactly, so the result is in [0, 1) and cannot round
// up to 1.
float Rng::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

void Biquad::Set(Type type, float frequency, float q)
{
    // Stays below half the sample rate, where the filter design breaks down.
    const float f = std::clamp(frequency, 10.0f, 0.45f * kRate);
    const float w0 = 2 * kPi * f / kRate;
    const float cosw = std::cos(w0);
    const float alpha = std::sin(w0) / (2 * std::max(q, 0.05f));
    const float a0 = 1 + alpha;
    switch (type)
    {
    case Type::LowPass:
        m_b0 = (1 - cosw) / 2;
        m_b1 = 1 - cosw;
        m_b2 = (1 - cosw) / 2;
        break;
    case Type::HighPass:
        m_b0 = (1 + cosw) / 2;
        m_b1 = -(1 + cosw);
        m_b2 = (1 + cosw) / 2;
        break;
    case Type::BandPass:
        m_b0 = alpha;
        m_b1 = 0;
        m_b2 = -alpha;
        break;
    }
    // Dividing by a0 here saves Process a division per sample. The history is left alone, so a
    // filter can be retuned while running.
    m_b0 /= a0;
    m_b1 /= a0;
    m_b2 /= a0;
    m_a1 = -2 * cosw / a0;
    m_a2 = (1 - alpha) / a0;
}

float Biquad::Process(float x)
{
    const float y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}

void OnePole::Set(float frequency) { m_a = 1 - std::exp(-2 * kPi * std::max(frequency, 1.0f) / kRate); }

float Wander::Next()
{
    m_phase += m_rate / kRate;
    if (m_phase >= 1)
    {
        m_phase -= std::floor(m_phase);
        // The old target becomes the new start, so the curve has no jump when a segment ends.
        m_from = m_to;
        m_to = m_rng.Noise();
    }
    const float s = 0.5f - 0.5f * std::cos(kPi * m_phase);
    return m_from + (m_to - m_from) * s;
}

float Hit(float t, float attack, float tau)
{
    if (t < 0) return 0;
    // With an attack of 0 this test fails for every t that gets here, so there is no division by
    // zero and the decay starts at 1.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

float Glide(float t, float from, float to, float tau) { return to + (from - to) * std::exp(-t / tau); }

// --- Voice ---

namespace
{
// One formant of the vocal tract: a two-pole resonator with unity gain at 0 Hz, so a chain of
// them shapes the source without changing its overall level.
class Resonator
{
public:
    float Process(float x, float frequency, float bandwidth)
    {
        const float c = -std::exp(-2 * kPi * bandwidth / kRate);
        const float b = 2 * std::exp(-kPi * bandwidth / kRate) * std::cos(2 * kPi * frequency / kRate);
        // A constant input settles where y = (1 - b - c) * x + (b + c) * y, that is y = x,
        // whatever the formant.
        const float y = (1 - b - c) * x + b * m_y1 + c * m_y2;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    float m_y1 = 0, m_y2 = 0;
};

// Needs a non-empty contour sorted by time. Times outside it hold the end points, which also
// guarantees that the search below stops inside the vector. Two points at the same time make a
// step.
VoicePoint At(const std::vector<VoicePoint>& c, float t)
{
    if (t <= c.front().time) return c.front();
    if (t >= c.back().time) return c.back();
    size_t i = 1;
    while (c[i].time < t) ++i;
    const VoicePoint& a = c[i - 1];
    const VoicePoint& b = c[i];
    const float f = (t - a.time) / std::max(b.time - a.time, 1e-6f);
    auto mix = [f](float x, float y) { return x + (y - x) * f; };
    return {t, mix(a.f0, b.f0), mix(a.f1, b.f1), mix(a.f2, b.f2), mix(a.f3, b.f3), mix(a.voiced, b.voiced),
            mix(a.breath, b.breath), mix(a.hiss, b.hiss)};
}

// Glottal flow of one period: a smooth opening, a quicker closing, then closed.
float GlottalFlow(float phase)
{
    // Fractions of a period: flow rises from 0 to 1 by phase 0.4, falls to 0 by 0.56 and stays
    // there until the next period.
    constexpr float open = 0.4f, close = 0.16f;
    if (phase < open) return 0.5f * (1 - std::cos(kPi * phase / open));
    if (phase < open + close) return std::cos(kPi * (phase - open) / (2 * close));
    return 0;
}
} // namespace

Buffer Voice(const std::vector<VoicePoint>& contour, float formantScale, float rough, Rng& rng)
{
    // The extra 0.05 s holds the last point, leaving the resonators time to ring out if that point
    // is silent.
    const size_t n = Frames(contour.back().time + 0.05f);
    Buffer out(n);
    Resonator r1, r2, r3, r4;
    Biquad hissFilter, hissTop, presence;
    hissFilter.Set(Biquad::Type::HighPass, 3800 * formantScale, 0.7f);
    hissTop.Set(Biquad::Type::LowPass, 9000, 0.7f);
    presence.Set(Biquad::Type::BandPass, 3300 * formantScale, 1.2f);
    Wander jitter(rng, 30);
    float phase = 0, subPhase = 0, previousFlow = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const float t = Seconds(i);
        const VoicePoint p = At(contour, t);
        const float vibrato = 1 + 0.008f * std::sin(2 * kPi * 5.5f * t);
        const float f0 = p.f0 * vibrato * (1 + rough * 0.03f * jitter.Next());
        phase += f0 / kRate;
        if (phase >= 1) phase -= 1;
        subPhase += 0.5f * f0 / kRate;
        if (subPhase >= 1) subPhase -= 1;
        // Radiation at the lips turns glottal flow into its derivative.
        const float flow = GlottalFlow(phase);
        // The flow's change per sample grows with pitch, so dividing by f0 keeps the level even
        // across the contour. The floor of 50 stops a very low f0 from blowing the gain up.
        float source = (flow - previousFlow) * (kRate / std::max(f0, 50.0f)) * 0.1f;
        previousFlow = flow;
        // Growl: every other period louder, as a strained voice does.
        source *= 1 + rough * 0.6f * std::sin(2 * kPi * subPhase);
        const float excitation = p.voiced * source + p.breath * rng.Noise() * 0.3f;
        float y = r1.Process(excitation, p.f1 * formantScale, 90);
        y = r2.Process(y, p.f2 * formantScale, 120);
        y = r3.Process(y, p.f3 * formantScale, 180);
        y = r4.Process(y, 3500 * formantScale, 300);
        // The resonator chain rolls the top off steeply; a little of the source around 3 kHz keeps
        // the voice from sounding muffled.
        y += 0.05f * presence.Process(excitation);
        out[i] = y + p.hiss * hissTop.Process(hissFilter.Process(rng.Noise())) * 0.2f;
    }
    return out;
}

// --- Buffers ---

void Add(Buffer& dst, const Buffer& src, size_t offset, float gain)
{
    // Growing fills the new samples with zeros, so adding onto them is correct.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size());
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void Normalize(Buffer& b, float peak)
{
    float max = 0;
    for (float s : b) max = std::max(max, std::abs(s));
    if (max <= 0) return;
    for (float& s : b) s *= peak / max;
}

void Saturate(Buffer& b, float drive)
{
    // Keeps full scale at full scale while lifting quieter samples: with drive 2, 1 stays 1 and
    // 0.5 becomes about 0.79. Drive must not be 0.
    const float norm = 1 / std::tanh(drive);
    for (float& s : b) s = std::tanh(s * drive) * norm;
}

void Declick(Buffer& b, float fadeIn, float fadeOut)
{
    const size_t in = std::min(Frames(fadeIn), b.size()), out = std::min(Frames(fadeOut), b.size());
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void FoldLoop(Buffer& b, size_t overlap)
{
    // With 1000 frames and an overlap of 200, frames 800 to 999 fade out over frames 0 to 199 and
    // 800 remain. Frame 799 is then followed by nearly the old frame 800, which hides the seam.
    // Capping at half keeps the two regions apart.
    overlap = std::min(overlap, b.size() / 2);
    const size_t length = b.size() - overlap;
    for (size_t i = 0; i < overlap; ++i)
    {
        const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(overlap);
        b[i] = b[i] * std::sin(0.5f * kPi * f) + b[length + i] * std::cos(0.5f * kPi * f);
    }
    b.resize(length);
}

void LoopBuffer::Add(const Buffer& event, size_t start, float gain, float pan)
{
    // The centre plays both sides at full gain, and panning only lowers the far side: pan 0.5
    // gives left 0.5, right 1.
    const float left = gain * std::min(1.0f, 1 - pan), right = gain * std::min(1.0f, 1 + pan);
    const size_t n = Frames();
    // Anything running past the end wraps to the start, so tails carry over the loop point. The
    // loop must not be empty.
    size_t at = start % n;
    for (float s : event)
    {
        m_left[at] += s * left;
        m_right[at] += s * right;
        if (++at == n) at = 0;
    }
}

void LoopBuffer::PingPong(size_t delay, float feedback, int taps, float wet)
{
    // Every tap reads these copies, so echoes are not echoed again; the level falls only through
    // feedback.
    const Buffer dryLeft = m_left, dryRight = m_right;
    const size_t n = Frames();
    float gain = wet;
    for (int tap = 1; tap <= taps; ++tap, gain *= feedback)
    {
        // Odd echoes cross to the other side.
        const Buffer& fromLeft = tap % 2 ? dryRight : dryLeft;
        const Buffer& fromRight = tap % 2 ? dryLeft : dryRight;
        // With 1000 frames, delay 300 and tap 4, the offset is 1200 % 1000 = 200 and reading
        // starts at 800. A remainder of 0 gives n, which the check in the loop turns into 0.
        size_t from = n - (delay * static_cast<size_t>(tap)) % n;
        for (size_t i = 0; i < n; ++i)
        {
            if (from == n) from = 0;
            m_left[i] += fromLeft[from] * gain;
            m_right[i] += fromRight[from] * gain;
            ++from;
        }
    }
}

std::vector<float> LoopBuffer::Interleaved(float peak) const
{
    // One peak across both channels preserves the stereo balance; a silent loop gets scale 0
    // rather than a division by zero.
    float max = 0;
    for (size_t i = 0; i < Frames(); ++i) max = std::max({max, std::abs(m_left[i]), std::abs(m_right[i])});
    const float scale = max > 0 ? peak / max : 0;
    std::vector<float> out(Frames() * 2);
    for (size_t i = 0; i < Frames(); ++i)
    {
        out[i * 2] = m_left[i] * scale;
        out[i * 2 + 1] = m_right[i] * scale;
    }
    return out;
}
} // namespace content::synth
