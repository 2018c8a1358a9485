/*
 * Synthesizes the game's sounds and music in code and hands them out as clips by name. The Entries
 * table maps each base name to a render function, its number of variations and its loop flag; Get
 * looks a name up there, starts the rendering in the background and caches the clip. Render
 * functions layer sines, filtered noise and voices, then set the peak level. They keep their state
 * in local variables and seed their own random generator, so a variation does not depend on which
 * others were rendered before it.
 */
#include "content/audio/Sounds.h"

#include "content/audio/Synth.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Log.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace content::sounds
{
namespace
{
using namespace synth;
using Type = Biquad::Type;

// The result of a render function. With two channels the samples are interleaved left and right;
// most recipes leave the default of one.
struct Rendered
{
    std::vector<float> samples;
    int channels = 1;
};

// The phase is counted in cycles, not radians, and is kept below 1 so that float precision does
// not fade over long sounds. Each oscillator needs its own phase variable, carried from sample to
// sample; sharing one between two tones would add up their frequencies.
float Sine(float& phase, float frequency)
{
    phase += frequency / kRate;
    phase -= std::floor(phase);
    return std::sin(2 * kPi * phase);
}

// Frequency of a MIDI note in equal temperament. Note 69 is 440 Hz and 12 steps halve or double
// it, so 57 gives 220 Hz.
float Note(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// Last step of the one-shot recipes. The edges are faded before the level is set, so `peak` holds
// for the signal that is heard. Loops skip this function, because a fade at the edges would be
// heard as a dip on each pass.
Rendered Finish(Buffer b, float peak, float fadeOut = 0.01f)
{
    Declick(b, 0.0005f, fadeOut);
    Normalize(b, peak);
    return {std::move(b)};
}

// A short sine whose pitch glides down: the body of every impact.
Buffer Thump(float seconds, float from, float to, float glideTau, float decay)
{
    Buffer b(Frames(seconds));
    // Carried across the samples while the frequency changes, so the waveform stays continuous
    // during the glide.
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = Seconds(i);
        b[i] = Sine(phase, Glide(t, from, to, glideTau)) * Hit(t, 0.001f, decay);
    }
    return b;
}

// Filtered noise under an attack-decay envelope.
Buffer NoiseHit(Rng& rng, float seconds, Type type, float frequency, float q, float attack, float decay)
{
    Buffer b(Frames(seconds));
    // The filter is set once for the whole hit. The noise comes from the caller's generator and
    // advances it, so adding or reordering NoiseHit calls in a recipe changes the layers after
    // them.
    Biquad f;
    f.Set(type, frequency, q);
    for (size_t i = 0; i < b.size(); ++i) b[i] = f.Process(rng.Noise()) * Hit(Seconds(i), attack, decay);
    return b;
}

// --- Combat ---

Rendered Punch(int v)
{
    // v runs from 1 to 3 and shifts pitch and brightness together: the body glides from 175 to 55
    // Hz for the first variation and from 225 to 65 Hz for the third. Saturate comes after the
    // layers are summed, so it squeezes them into one sound, and Finish then sets the level.
    Rng rng(100 + v);
    const float len = 0.35f;
    Buffer b = Thump(len, 150.0f + 25 * v, 50.0f + 5 * v, 0.03f, 0.07f);
    Add(b, NoiseHit(rng, len, Type::LowPass, 2500.0f + 700 * v, 0.8f, 0.0005f, 0.012f), 0, 0.8f);
    Add(b, NoiseHit(rng, len, Type::BandPass, 700.0f + 150 * v, 1.2f, 0.001f, 0.03f), 0, 2.0f);
    Saturate(b, 2.0f);
    return Finish(std::move(b), 0.9f);
}

// Built like Punch but lower and longer: the first variation glides from 135 to 43 Hz within half
// a second, where Punch goes from 175 to 55 Hz in 0.35 s.
Rendered Kick(int v)
{
    Rng rng(200 + v);
    const float len = 0.5f;
    Buffer b = Thump(len, 120.0f + 15 * v, 40.0f + 3 * v, 0.04f, 0.11f);
    for (float& s : b) s *= 1.3f;
    Add(b, NoiseHit(rng, len, Type::LowPass, 1800.0f + 400 * v, 0.8f, 0.0008f, 0.02f), 0, 0.8f);
    Add(b, NoiseHit(rng, len, Type::BandPass, 380.0f + 60 * v, 1.0f, 0.002f, 0.05f), 0, 2.2f);
    Saturate(b, 2.5f);
    return Finish(std::move(b), 0.95f);
}

// A hard guard: a bright clack with a short ring over a small thud.
Rendered Block(int v)
{
    Rng rng(300 + v);
    const float len = 0.4f;
    // The partials are not whole multiples of one base frequency, so they ring like a struck
    // object and not like a note. The higher ones die away sooner. The variation raises them
    // together, by 6 % for the first and 12 % for the second.
    const std::array<float, 4> partials{620, 1170, 1810, 2650}, decays{0.09f, 0.06f, 0.045f, 0.03f},
        amps{1, 0.7f, 0.5f, 0.35f};
    Buffer b(Frames(len));
    std::array<float, 4> phases{};
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = Seconds(i);
        for (size_t p = 0; p < partials.size(); ++p)
            b[i] += 0.5f * amps[p] * Sine(phases[p], partials[p] * (1 + 0.06f * v)) * Hit(t, 0.0005f, decays[p]);
    }
    Add(b, NoiseHit(rng, len, Type::BandPass, 2200, 1.5f, 0.0003f, 0.008f), 0, 3.0f);
    Add(b, Thump(len, 230, 200, 0.05f, 0.025f), 0, 0.6f);
    return Finish(std::move(b), 0.85f);
}

// --- Voices ---

Rendered Hurt(int v)
{
    Rng rng(400 + v);
    // Each variation has its own points, listed in order of time in seconds. A v other than 1 or 2
    // gets the last shape, which serves variation 3.
    std::vector<VoicePoint> c;
    if (v == 1) // "uh!"
        c = {{0.00f, 150, 640, 1190, 2390, 0, 0.6f, 0},
             {0.03f, 165, 640, 1190, 2390, 1, 0.15f, 0},
             {0.15f, 150, 600, 1150, 2400, 1, 0.1f, 0},
             {0.26f, 110, 560, 1100, 2400, 0, 0.2f, 0}};
    else if (v == 2) // "oof"
        c = {{0.00f, 140, 570, 840, 2410, 0, 0.5f, 0},
             {0.03f, 160, 570, 840, 2410, 1, 0.1f, 0},
             {0.14f, 140, 450, 800, 2300, 1, 0.1f, 0},
             {0.18f, 130, 400, 800, 2300, 0.2f, 0.2f, 0.6f},
             {0.30f, 120, 400, 800, 2300, 0, 0, 0}};
    else // "agh"
        c = {{0.00f, 175, 730, 1090, 2440, 0, 0.5f, 0},
             {0.03f, 190, 730, 1090, 2440, 1, 0.1f, 0},
             {0.20f, 150, 700, 1150, 2450, 1, 0.3f, 0},
             {0.32f, 100, 650, 1100, 2400, 0, 0.4f, 0}};
    return Finish(Voice(c, 1.0f, 0.4f, rng), 0.85f, 0.03f);
}

Rendered Death(int v)
{
    Rng rng(500 + v);
    std::vector<VoicePoint> c;
    if (v == 1) // a long "aaargh" that breaks off
        c = {{0.00f, 160, 730, 1090, 2440, 0, 0.6f, 0},
             {0.05f, 190, 730, 1090, 2440, 1, 0.1f, 0},
             {0.35f, 210, 750, 1100, 2450, 1, 0.15f, 0},
             {0.80f, 150, 650, 1000, 2400, 0.8f, 0.3f, 0},
             {1.10f, 85, 570, 840, 2410, 0, 0.4f, 0}};
    else // a groan sinking into breath
        c = {{0.00f, 170, 570, 840, 2410, 0, 0.5f, 0},
             {0.06f, 200, 600, 900, 2400, 1, 0.1f, 0},
             {0.50f, 170, 570, 840, 2410, 0.9f, 0.2f, 0},
             {0.90f, 100, 500, 800, 2350, 0.3f, 0.4f, 0},
             {1.20f, 70, 450, 800, 2300, 0, 0.2f, 0}};
    return Finish(Voice(c, 1.0f, 0.7f, rng), 0.85f, 0.05f);
}

// "Help me!" from a frightened civilian: h-e-l-(p)-m-ee with the pitch climbing into the cry.
Rendered HelpMe(int v)
{
    Rng rng(600 + v);
    // The points below are written as multiples of f and s, so one outline serves two speakers.
    // For the first, the pitch climbs from 250 Hz to 350 Hz at 0.70 s; for the second, from 300 Hz
    // to 420 Hz at 0.63 s.
    const float f = v == 1 ? 250.0f : 300.0f;
    const float s = v == 1 ? 1.0f : 0.9f; // the child speaks faster
    const std::vector<VoicePoint> c = {
        {0.00f * s, f * 0.95f, 530, 1840, 2480, 0, 0.7f, 0},   {0.06f * s, f, 530, 1840, 2480, 0.2f, 0.5f, 0},
        {0.09f * s, f * 1.05f, 530, 1840, 2480, 1, 0.1f, 0},   {0.20f * s, f * 1.1f, 520, 1750, 2480, 1, 0.1f, 0},
        {0.25f * s, f * 1.08f, 360, 1100, 2700, 0.6f, 0.05f, 0}, {0.28f * s, f * 1.05f, 300, 1000, 2500, 0, 0, 0},
        {0.33f * s, f * 1.05f, 300, 1000, 2500, 0, 0, 0},      {0.335f * s, f, 300, 1000, 2500, 0, 0, 0.9f},
        {0.35f * s, f, 280, 1300, 2500, 0, 0.3f, 0},           {0.37f * s, f * 1.15f, 280, 1300, 2500, 0.35f, 0.05f, 0},
        {0.43f * s, f * 1.25f, 280, 1300, 2500, 0.4f, 0.05f, 0}, {0.47f * s, f * 1.35f, 270, 2290, 3010, 1, 0.1f, 0},
        {0.70f * s, f * 1.4f, 270, 2290, 3010, 1, 0.15f, 0},   {0.85f * s, f * 1.1f, 280, 2200, 2950, 0.4f, 0.3f, 0},
        {0.95f * s, f * 0.9f, 280, 2200, 2950, 0, 0.1f, 0}};
    return Finish(Voice(c, v == 1 ? 1.17f : 1.25f, 0.15f, rng), 0.85f, 0.03f);
}

// "Thank you": th-a-n-(k)-y-oo, falling at the end.
Rendered ThankYou(int v)
{
    Rng rng(700 + v);
    // Scales the pitch column for the two speakers; the timing is the same for both. At 125 Hz the
    // voice rises to 150 Hz at 0.24 s and ends near 94 Hz.
    const float f = v == 1 ? 125.0f : 220.0f;
    const std::vector<VoicePoint> c = {
        {0.00f, f, 400, 1400, 2600, 0, 0.05f, 0.5f},        {0.08f, f, 400, 1400, 2600, 0, 0.05f, 0.4f},
        {0.10f, f * 1.15f, 660, 1720, 2410, 1, 0.1f, 0},    {0.24f, f * 1.2f, 660, 1720, 2410, 1, 0.05f, 0},
        {0.28f, f * 1.15f, 300, 1500, 2500, 0.35f, 0, 0},   {0.32f, f * 1.1f, 300, 1500, 2500, 0.3f, 0, 0},
        {0.34f, f * 1.1f, 300, 1800, 2500, 0, 0, 0},        {0.38f, f * 1.1f, 300, 1800, 2500, 0, 0, 0},
        {0.385f, f, 300, 2000, 2700, 0, 0.9f, 0.3f},        {0.40f, f * 1.1f, 280, 2250, 3000, 0, 0.5f, 0},
        {0.42f, f * 1.1f, 280, 2250, 3000, 0.8f, 0.1f, 0},  {0.50f, f * 1.05f, 300, 870, 2240, 1, 0.05f, 0},
        {0.70f, f * 0.85f, 300, 870, 2240, 1, 0.1f, 0},     {0.82f, f * 0.75f, 320, 900, 2240, 0, 0.2f, 0}};
    return Finish(Voice(c, v == 1 ? 1.0f : 1.17f, 0.1f, rng), 0.85f, 0.03f);
}

// --- Movement ---

Rendered Whoosh(int v)
{
    Rng rng(800 + v);
    // The two variations last 0.55 and 0.65 s, and the second reaches its highest pitch earlier,
    // at 35 % of its length instead of half.
    const float len = 0.45f + 0.1f * static_cast<float>(v);
    const float peakAt = v == 1 ? 0.5f : 0.35f;
    Buffer b(Frames(len));
    Biquad band, body;
    body.Set(Type::LowPass, 500, 0.7f);
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float x = Seconds(i) / len;
        // The swept band peaks in pitch where the air moves fastest.
        const float shape = x < peakAt ? x / peakAt : 1 - (x - peakAt) / (1 - peakAt);
        // Squaring the shape keeps the band low for longer and hurries it through the top: 300 Hz
        // at the ends, 725 Hz halfway up and 2000 Hz at the peak. The filter is set anew for every
        // sample here.
        band.Set(Type::BandPass, 300 + 1700 * shape * shape, 1.8f);
        // A squared half sine, silent at both ends. The exponent bends the time axis so the
        // loudest point moves with the pitch peak and comes a little before it: at about 42 % of
        // the length for the first variation and 29 % for the second.
        const float env = std::pow(std::sin(kPi * std::pow(x, peakAt / 0.5f * 0.8f)), 2.0f);
        const float n = rng.Noise();
        b[i] = (band.Process(n) + 0.3f * body.Process(n)) * env;
    }
    return Finish(std::move(b), 0.8f);
}

Rendered LandingBoom(int)
{
    Rng rng(900);
    const float len = 2.2f;
    Buffer b = Thump(len, 75, 28, 0.4f, 0.45f);
    for (float& s : b) s *= 1.2f;
    Add(b, NoiseHit(rng, len, Type::LowPass, 6000, 0.7f, 0.0005f, 0.01f), 0, 0.9f);
    // The rumble passes a low-pass twice, at 180 Hz inside NoiseHit and at 120 Hz below, which
    // cuts the upper noise more steeply than one pass. Little level is left after that, hence the
    // gain of 4 when it is added.
    Buffer rumble = NoiseHit(rng, len, Type::LowPass, 180, 0.7f, 0.01f, 0.7f);
    Biquad smooth;
    smooth.Set(Type::LowPass, 120, 0.7f);
    for (float& s : rumble) s = smooth.Process(s);
    Add(b, rumble, 0, 4.0f);
    Add(b, NoiseHit(rng, len, Type::BandPass, 1500, 0.8f, 0.02f, 0.25f), 0, 0.5f);
    Saturate(b, 2.0f);
    return Finish(std::move(b), 0.95f, 0.2f);
}

// Pushing off: a shoe's scuff on the ground and a small thump of the body's weight.
Rendered Jump(int v)
{
    // Variations count from 1, so the seeds are 1501 and 1502 and stay clear of the 1500 that
    // ExtinguishBlast uses. Land and UiClick share the 1600 range in the same way.
    Rng rng(1500 + v);
    const float len = 0.3f;
    Buffer b = NoiseHit(rng, len, Type::BandPass, 900.0f + 250 * v, 0.9f, 0.004f, 0.05f);
    Add(b, Thump(len, 140.0f + 10 * v, 80, 0.03f, 0.04f), 0, 0.7f);
    return Finish(std::move(b), 0.6f);
}

// Both feet taking the weight: a heavier thud than a step, with a gritty tail.
Rendered Land(int v)
{
    // The thump's decay of 0.09 is what makes this heavier than FootstepGround, where it is 0.02.
    Rng rng(1600 + v);
    const float len = 0.5f;
    Buffer b = Thump(len, 100.0f + 12 * v, 45, 0.05f, 0.09f);
    Add(b, NoiseHit(rng, len, Type::LowPass, 1600.0f + 300 * v, 0.7f, 0.0006f, 0.02f), 0, 0.9f);
    Add(b, NoiseHit(rng, len, Type::BandPass, 2400, 0.8f, 0.01f, 0.08f), 0, 0.35f);
    Saturate(b, 1.6f);
    return Finish(std::move(b), 0.85f);
}

Rendered FootstepGround(int v)
{
    Rng rng(1000 + v);
    const float len = 0.22f;
    Buffer b(Frames(len));
    // The toe follows the heel by 30 to 45 ms, at 0.6 of its strength.
    const float toe = 0.03f + 0.015f * rng.Unit();
    for (const auto& [at, gain] : {std::pair{0.0f, 1.0f}, std::pair{toe, 0.6f}})
    {
        // Each impact is shortened by its own offset, so the later one ends together with the
        // sound.
        Buffer impact = NoiseHit(rng, len - at, Type::LowPass, 1400 + 300 * rng.Unit(), 0.7f, 0.0005f, 0.012f);
        Add(impact, Thump(len - at, 110 + 15 * rng.Unit(), 90, 0.02f, 0.02f), 0, 0.8f);
        Add(b, impact, Frames(at), gain);
    }
    Add(b, NoiseHit(rng, len - toe, Type::BandPass, 3200, 1.0f, 0.005f, 0.03f), Frames(toe), 0.5f);
    // Offsets and lengths are turned into frames separately and may differ by a frame from the
    // whole, so the length is fixed again before the final fade.
    b.resize(Frames(len));
    return Finish(std::move(b), 0.7f);
}

// Rising sine chirps, the sound of bubbles breaking the surface.
void AddBubbles(Buffer& b, Rng& rng, int count, float from, float until, float gain)
{
    // Each bubble starts between 500 and 1100 Hz and rises to 1.8 times that within 30 ms, so 500
    // Hz ends at 900 Hz. It lasts 50 ms and can start as late as `until`, so it may sound beyond
    // that point; both callers leave this room in their buffers.
    for (int k = 0; k < count; ++k)
    {
        Buffer bubble(Frames(0.05f));
        const float f = rng.Range(500, 1100);
        float phase = 0;
        for (size_t i = 0; i < bubble.size(); ++i)
        {
            const float t = Seconds(i);
            bubble[i] = Sine(phase, f * (1 + 0.8f * std::min(t / 0.03f, 1.0f))) * Hit(t, 0.001f, 0.015f);
        }
        Add(b, bubble, Frames(rng.Range(from, until)), gain * rng.Range(0.5f, 1));
    }
}

Rendered FootstepWater(int v)
{
    Rng rng(1100 + v);
    const float len = 0.4f;
    Buffer b = NoiseHit(rng, len, Type::BandPass, 1400, 1.0f, 0.001f, 0.012f);
    for (float& s : b) s *= 2.0f;
    Add(b, NoiseHit(rng, len, Type::HighPass, 2500, 0.7f, 0.006f, 0.07f), 0, 0.6f);
    Add(b, NoiseHit(rng, len, Type::BandPass, 600, 0.8f, 0.003f, 0.04f), 0, 1.6f);
    // Four to six bubbles, depending on the variation, all starting within the first 0.18 s.
    AddBubbles(b, rng, 3 + v, 0.01f, 0.18f, 0.3f);
    b.resize(Frames(len));
    return Finish(std::move(b), 0.7f, 0.05f);
}

// Noise beds with slow random motion, folded into a seamless loop.
Rendered WaterSkimLoop(int)
{
    Rng rng(1200);
    const float loop = 3.0f, overlap = 0.4f;
    // Renders 3.4 s for a loop of 3 s; the extra 0.4 s is the overlap that FoldLoop blends.
    Buffer b(Frames(loop + overlap));
    Biquad spray, fizz, rush;
    spray.Set(Type::BandPass, 2600, 0.6f);
    fizz.Set(Type::HighPass, 6000, 0.7f);
    rush.Set(Type::LowPass, 500, 0.7f);
    // Each noise layer has its own slow wander, so spray, fizz and rush swell independently and
    // the bed does not pulse as a whole.
    Wander a(rng, 6), c(rng, 9), d(rng, 1.5f);
    for (float& s : b)
    {
        s = 2.0f * spray.Process(rng.Noise()) * (0.75f + 0.25f * a.Next()) +
            0.35f * fizz.Process(rng.Noise()) * (0.7f + 0.3f * c.Next()) +
            0.6f * rush.Process(rng.Noise()) * (0.8f + 0.2f * d.Next());
    }
    AddBubbles(b, rng, 75, 0, loop, 0.15f);
    // FoldLoop relies on the loop plus its overlap, so the length is fixed again after the bubbles
    // were mixed in.
    b.resize(Frames(loop + overlap));
    FoldLoop(b, Frames(overlap));
    // Normalized directly and not through Finish, whose edge fades would break the seam.
    Normalize(b, 0.7f);
    return {std::move(b)};
}

// --- Fire ---

Rendered Explosion(int)
{
    Rng rng(1300);
    const float len = 3.2f;
    Buffer b(Frames(len));
    Biquad blast, crackleTone, rumble;
    crackleTone.Set(Type::BandPass, 3000, 1.0f);
    rumble.Set(Type::LowPass, 120, 0.7f);
    float phase = 0, crackle = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = Seconds(i);
        // Setting the filter every 32 frames follows the slow glide closely enough and spares
        // computing its coefficients for each sample. Other sweeps below do the same.
        if (i % 32 == 0) blast.Set(Type::LowPass, Glide(t, 7000, 250, 0.5f), 0.7f);
        const float n = rng.Noise();
        // Debris crackles, thinning out as the blast dies away.
        if (rng.Unit() < 200.0f / kRate * std::exp(-t / 0.8f)) crackle = rng.Range(0.3f, 1);
        // The chance above gives about 200 crackles a second at the start and about 74 after 0.8
        // s. Each one sets the level anew, and this factor lets it fall to a third or so within
        // 100 frames.
        crackle *= 0.99f;
        // One noise value feeds the blast, the crackle and the rumble; their filters and envelopes
        // make them differ. The sine from 55 down to 28 Hz adds the deep push beneath.
        b[i] = blast.Process(n) * Hit(t, 0.003f, 0.6f) + 0.9f * Sine(phase, Glide(t, 55, 28, 0.5f)) * Hit(t, 0.005f, 0.5f) +
               0.6f * crackleTone.Process(n * crackle) + 3.0f * rumble.Process(n) * Hit(t, 0.05f, 1.2f);
    }
    Saturate(b, 2.5f);
    return Finish(std::move(b), 0.95f, 0.3f);
}

Rendered FireLoop(int)
{
    Rng rng(1400);
    const float loop = 4.0f, overlap = 0.5f;
    // The loop's 4 s and another 0.5 s for the blend in FoldLoop.
    Buffer b(Frames(loop + overlap));
    Biquad roar, flicker, hiss, crackleTone, popTone;
    roar.Set(Type::LowPass, 500, 0.7f);
    hiss.Set(Type::HighPass, 4000, 0.7f);
    Wander level(rng, 1.5f), flame(rng, 3), flameLevel(rng, 2);
    float brown = 0, crackle = 0, crackleDecay = 0, pop = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float n = rng.Noise();
        // Sums up the noise with a small leak: the sum favours low frequencies, which gives the
        // roar its depth, and the leak keeps it from drifting away.
        brown = 0.995f * brown + 0.05f * n;
        if (i % 32 == 0) flicker.Set(Type::BandPass, 800 + 400 * flame.Next(), 1.0f);
        // Crackles: short bright ticks; now and then a lower pop.
        if (rng.Unit() < 14.0f / kRate)
        {
            // A chance of 14 / kRate per frame makes about 14 ticks a second. A new tick replaces
            // the level, decay and tone of the one before, so at most one is sounding.
            crackle = rng.Range(0.2f, 1);
            // Turns a decay time into a factor per sample: after that many seconds the level has
            // dropped to 1/e. The time is drawn between 0.5 and 3 ms.
            crackleDecay = std::exp(-1.0f / (rng.Range(0.0005f, 0.003f) * kRate));
            crackleTone.Set(Type::BandPass, rng.Range(1500, 6000), 1.5f);
        }
        if (rng.Unit() < 2.0f / kRate)
        {
            // Pops work like the crackles but come about twice a second and keep a fixed decay.
            pop = rng.Range(0.5f, 1);
            popTone.Set(Type::BandPass, rng.Range(500, 900), 2.0f);
        }
        crackle *= crackleDecay;
        pop *= 0.9974f; // about 8 ms
        b[i] = 1.5f * roar.Process(brown) * (0.7f + 0.3f * level.Next()) +
               0.6f * flicker.Process(n) * (0.5f + 0.5f * flameLevel.Next()) + 0.05f * hiss.Process(n) +
               1.5f * crackleTone.Process(n * crackle) + 2.0f * popTone.Process(n * pop);
    }
    FoldLoop(b, Frames(overlap));
    Normalize(b, 0.8f);
    return {std::move(b)};
}

// The extinguishing blast: a thump and a wide burst of air that settles into dust and spray.
Rendered ExtinguishBlast(int)
{
    Rng rng(1500);
    const float len = 2.0f;
    Buffer b = Thump(len, 95, 40, 0.1f, 0.12f);
    // The main burst is built by hand because its low-pass glides down from 9000 towards 700 Hz,
    // while NoiseHit holds its filter still.
    Buffer blast(Frames(len));
    Biquad lp;
    for (size_t i = 0; i < blast.size(); ++i)
    {
        const float t = Seconds(i);
        if (i % 32 == 0) lp.Set(Type::LowPass, Glide(t, 9000, 700, 0.35f), 0.7f);
        blast[i] = lp.Process(rng.Noise()) * Hit(t, 0.008f, 0.35f);
    }
    Add(b, blast, 0, 1.2f);
    // The high hiss decays over 0.6 against 0.35 for the burst, so it is what remains at the end.
    Add(b, NoiseHit(rng, len, Type::HighPass, 2500, 0.7f, 0.02f, 0.6f), 0, 0.5f);
    Add(b, NoiseHit(rng, len, Type::BandPass, 400, 0.8f, 0.03f, 0.5f), 0, 1.2f);
    Saturate(b, 1.5f);
    return Finish(std::move(b), 0.9f, 0.3f);
}

// --- Interface ---

Rendered UiClick(int)
{
    Rng rng(1600);
    const float len = 0.05f;
    Buffer b(Frames(len));
    float p1 = 0, p2 = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = Seconds(i);
        // The second tone lies an octave above the first and dies twice as fast, so the click
        // starts bright and ends duller.
        b[i] = Sine(p1, 1800) * Hit(t, 0.0003f, 0.006f) + 0.3f * Sine(p2, 3600) * Hit(t, 0.0003f, 0.003f);
    }
    Add(b, NoiseHit(rng, len, Type::HighPass, 5000, 0.7f, 0.0001f, 0.0008f), 0, 0.5f);
    return Finish(std::move(b), 0.6f);
}

// The white flash: a riser that peaks at one second, the moment the screen is fully white.
Rendered WhiteFlash(int)
{
    Rng rng(1700);
    const float len = 2.2f, peak = 1.0f;
    Buffer b(Frames(len));
    Biquad riser;
    const std::array<float, 4> shimmer{880, 1318.5f, 1760, 2637}, bell{2093, 3136, 4186, 5274};
    // Two oscillators for each of the four shimmer notes, at indices 2k and 2k + 1.
    std::array<float, 8> phases{};
    std::array<float, 4> bellPhases{};
    float tremolo = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = Seconds(i);
        const float rise = std::min(t / peak, 1.0f);
        // The riser climbs by equal ratios in equal times, which the ear takes as a steady rise:
        // 300 Hz at the start, about 1340 Hz at half a second and 6000 Hz at the peak.
        if (i % 32 == 0) riser.Set(Type::BandPass, 300 * std::pow(20.0f, rise), 1.2f);
        // Noise and shimmer grow up to the peak and fall off after it. The cube holds the shimmer
        // back longer than the squared noise, and its slower decay lets it ring on for longer.
        const float noiseEnv = t < peak ? rise * rise : std::exp(-(t - peak) / 0.25f);
        const float shimmerEnv = t < peak ? rise * rise * rise : std::exp(-(t - peak) / 0.5f);
        float chord = 0;
        // The two sines of a note lie 2 Hz below and above it, so they beat against each other
        // four times a second.
        for (size_t k = 0; k < shimmer.size(); ++k)
            chord += Sine(phases[k * 2], shimmer[k] - 2) + Sine(phases[k * 2 + 1], shimmer[k] + 2);
        // The tremolo speeds up from 4 to 12 Hz as the flash builds and moves the chord between
        // half and full level.
        const float trem = 0.75f + 0.25f * Sine(tremolo, 4 + 8 * rise);
        float ring = 0;
        // The bell oscillators run from the start, but their envelope is given t - peak. This
        // needs Hit to be silent for negative times, as does the delayed blip in TextDisappear.
        for (size_t k = 0; k < bell.size(); ++k) ring += Sine(bellPhases[k], bell[k]) / static_cast<float>(k + 1);
        b[i] = 2.0f * riser.Process(rng.Noise()) * noiseEnv + 0.1f * chord * trem * shimmerEnv +
               0.35f * ring * Hit(t - peak, 0.002f, 0.35f);
    }
    return Finish(std::move(b), 0.85f, 0.2f);
}

Rendered TextDisappear(int)
{
    const float len = 0.15f;
    Buffer b(Frames(len));
    float p1 = 0, p2 = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = Seconds(i);
        // A falling chirp, and 50 ms later a short fixed tone at 1000 Hz.
        b[i] = Sine(p1, Glide(t, 1500, 600, 0.04f)) * Hit(t, 0.001f, 0.03f) +
               0.4f * Sine(p2, 1000) * Hit(t - 0.05f, 0.001f, 0.015f);
    }
    return Finish(std::move(b), 0.6f);
}

Rendered Pickup(int v)
{
    Rng rng(1800 + v);
    const float len = 0.45f;
    const std::vector<float> notes = v == 1 ? std::vector<float>{659.25f, 987.77f} : std::vector<float>{783.99f, 1046.5f, 1567.98f};
    // Time between the starts of the notes. The second variation has three of them, at 0, 0.06 and
    // 0.12 s.
    const float gap = v == 1 ? 0.07f : 0.06f;
    Buffer b(Frames(len));
    for (size_t k = 0; k < notes.size(); ++k)
    {
        // Shortened by its own start time, so the last note ends with the sound: the third one
        // gets 0.33 s of the 0.45 s.
        Buffer tone(Frames(len - gap * k));
        float p1 = 0, p2 = 0, p3 = 0;
        for (size_t i = 0; i < tone.size(); ++i)
        {
            const float t = Seconds(i);
            tone[i] = (Sine(p1, notes[k]) + 0.3f * Sine(p2, 2 * notes[k]) + 0.15f * Sine(p3, 3 * notes[k])) *
                      Hit(t, 0.002f, 0.12f);
        }
        Add(b, tone, Frames(gap * k));
    }
    Add(b, NoiseHit(rng, len, Type::HighPass, 7000, 0.7f, 0.0005f, 0.01f), 0, 0.2f);
    b.resize(Frames(len));
    return Finish(std::move(b), 0.7f);
}

// --- Music ---

struct Song
{
    uint64_t seed;
    float bpm;
    int bars;
    // MIDI notes with the root first, since the bass is built on chord[0]. With 8 bars the four
    // chords come round twice.
    std::array<std::array<int, 3>, 4> chords; // one triad per bar, repeated
    std::vector<float> kicks;                 // beats within a bar
    std::vector<float> snares;
    float hatStep;                           // beats between hats; 0: none
    std::vector<std::pair<float, int>> bass; // (beat, semitones over the root, -1 = octave below)
    float bassLength;                        // beats
    std::vector<int> arp;                    // chord tone indices, 3+ wraps an octave up
    float arpStep;                           // beats
    // Mix levels. `drums` scales the kick directly, while the snare and the hat take fixed
    // fractions of it.
    float drums, padLevel, arpLevel, bassLevel;
};

// A held chord of detuned saws through one low-pass: slow attack, sustain, release.
Buffer Pad(const std::array<int, 3>& chord, float spread, float seconds, float attack, float release, float cutoff)
{
    const float len = seconds + release;
    Buffer b(Frames(len));
    // Three chord notes with three tunings each fill these nine places exactly, so a larger chord
    // or another detuning needs larger arrays.
    std::array<float, 9> frequencies{}, phases{};
    size_t voices = 0;
    // The frequencies are stored as cycles per frame, ready to be added to the phases.
    for (int tone : chord)
        for (float detune : {0.996f, 1.0f, 1.004f}) frequencies[voices++] = Note(tone) * detune * spread / kRate;
    Biquad lp;
    lp.Set(Type::LowPass, cutoff, 0.7f);
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = Seconds(i);
        float saws = 0;
        for (size_t k = 0; k < voices; ++k)
        {
            float& p = phases[k];
            p += frequencies[k];
            // One subtraction is enough, because a step is far smaller than a whole cycle.
            if (p >= 1) p -= 1;
            saws += 2 * p - 1;
        }
        // Rises in a straight line, holds, and then decays with a time constant of a quarter of
        // the release, so about 2 % is left when the buffer ends.
        const float env = std::min(t / attack, 1.0f) * (t < seconds ? 1.0f : std::exp(-(t - seconds) / (release / 4)));
        b[i] = lp.Process(saws / static_cast<float>(voices)) * env;
    }
    return b;
}

Buffer Pluck(float frequency, float decay)
{
    Buffer b(Frames(decay * 5));
    float p1 = 0, p3 = 0, p5 = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = Seconds(i);
        // The overtones decay twice as fast as the note itself, so a pluck starts bright and turns
        // into a nearly pure tone.
        const float bright = Hit(t, 0.0f, decay * 0.5f);
        b[i] = (Sine(p1, frequency) + bright * (Sine(p3, 3 * frequency) / 3 + Sine(p5, 5 * frequency) / 5)) *
               Hit(t, 0.002f, decay);
    }
    return b;
}

Buffer Bass(float frequency, float seconds)
{
    const float len = seconds + 0.05f;
    Buffer b(Frames(len));
    Biquad lp;
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = Seconds(i);
        // The low-pass opens with the attack and closes again, from at most 1150 Hz back towards
        // 250 Hz, which gives each note its bite.
        if (i % 32 == 0) lp.Set(Type::LowPass, 250 + 900 * Hit(t, 0.003f, 0.08f), 1.0f);
        phase += frequency / kRate;
        phase -= std::floor(phase);
        // A 4 ms rise avoids a click at the start. After `seconds` the level falls with a 12 ms
        // constant, so the extra 50 ms of the buffer bring it down to about 2 %.
        const float env = std::min(t / 0.004f, 1.0f) * (t < seconds ? 1.0f : std::exp(-(t - seconds) / 0.012f));
        b[i] = lp.Process(2 * phase - 1) * env;
    }
    return b;
}

// The key is the note alone, so each instrument needs its own cache and a fixed note length. The
// returned reference stays valid while more notes are added, because std::map does not move its
// elements.
const Buffer& Cached(std::map<int, Buffer>& cache, int note, const std::function<Buffer(int)>& make)
{
    auto it = cache.find(note);
    if (it == cache.end()) it = cache.emplace(note, make(note)).first;
    return it->second;
}

Rendered Music(const Song& song)
{
    // One generator serves the whole song in order: kick, snare, hat, then the arpeggio levels. A
    // change to one drum's noise therefore also shifts the random values after it.
    Rng rng(song.seed);
    const float beat = 60.0f / song.bpm;
    const int beatsPerBar = 4;
    // Exactly as long as the bars: 8 bars at 120 bpm are 32 beats of 0.5 s, so 16 s. Notes may
    // ring past the end, as the last bar's pad does by its release of 0.6 s, and the loop buffer
    // has to take them.
    LoopBuffer out(Frames(beat * beatsPerBar * static_cast<float>(song.bars)));
    // Frame at which a beat of a bar starts. At 120 bpm, beat 1.5 of bar 2 lies at (8 + 1.5) * 0.5
    // = 4.75 s.
    auto at = [&](int bar, float b) { return Frames((static_cast<float>(bar * beatsPerBar) + b) * beat); };

    // The drums are rendered once up front and mixed in at each beat that needs them.
    const Buffer kick = [&] {
        Buffer k = Thump(0.35f, 140, 45, 0.03f, 0.15f);
        Add(k, NoiseHit(rng, 0.35f, Type::LowPass, 4000, 0.7f, 0.0003f, 0.004f), 0, 0.3f);
        return k;
    }();
    const Buffer snare = [&] {
        Buffer s = NoiseHit(rng, 0.25f, Type::BandPass, 1800, 0.7f, 0.001f, 0.07f);
        for (float& x : s) x *= 2.5f;
        Add(s, Thump(0.25f, 200, 180, 0.05f, 0.04f), 0, 0.5f);
        Add(s, NoiseHit(rng, 0.25f, Type::HighPass, 5000, 0.7f, 0.001f, 0.05f), 0, 0.4f);
        return s;
    }();
    const Buffer hat = NoiseHit(rng, 0.1f, Type::HighPass, 7000, 0.7f, 0.0005f, 0.02f);
    // Notes repeat bar after bar; each pitch is rendered once.
    std::map<int, Buffer> basses, plucks;

    for (int bar = 0; bar < song.bars; ++bar)
    {
        const auto& chord = song.chords[static_cast<size_t>(bar) % song.chords.size()];
        // Pads: slightly different tunings on the two sides make the chord wide.
        for (int side = 0; side < 2; ++side)
            out.Add(Pad(chord, side ? 1.001f : 0.999f, beat * 4, 0.4f, 0.6f, 1400), at(bar, 0), song.padLevel,
                    side ? 0.7f : -0.7f);
        // The bass line starts an octave below the chord's root. With root 50, offset 0 gives note
        // 38, 7 gives 45 and 12 gives 50. A negative offset means a whole octave down, whatever
        // its size, so -1 gives 26.
        for (const auto& [b, offset] : song.bass)
            out.Add(Cached(basses, chord[0] - 12 + (offset < 0 ? -12 : offset),
                           [&](int note) { return Bass(Note(note), song.bassLength * beat); }),
                    at(bar, b), song.bassLevel, 0);
        if (song.arpStep > 0)
        {
            int step = 0;
            // The small margin keeps rounding in the summed steps from adding a note on beat 4,
            // which belongs to the next bar. A step of 0.25 gives 16 notes.
            for (float b = 0; b < beatsPerBar - 1e-3f; b += song.arpStep, ++step)
            {
                // The step count restarts with each bar, so a pattern of six notes begins anew on
                // every first beat, even if the bar before cut it short.
                const int index = song.arp[static_cast<size_t>(step) % song.arp.size()];
                // Indices from 3 on wrap to the chord's first notes an octave higher, and the
                // whole arpeggio lies an octave above the pad. Index 4 on the chord 52, 55, 59
                // picks 55 and adds 12 twice, giving 79.
                const int tone = chord[static_cast<size_t>(index % 3)] + 12 * (index / 3) + 12;
                // Notes alternate between left and right, and a small random change in level keeps
                // the repeated renders from sounding mechanical.
                out.Add(Cached(plucks, tone, [](int note) { return Pluck(Note(note), 0.12f); }), at(bar, b),
                        song.arpLevel * rng.Range(0.8f, 1),
                        step % 2 ? 0.4f : -0.4f);
            }
        }
        for (float b : song.kicks) out.Add(kick, at(bar, b), song.drums, 0);
        for (float b : song.snares) out.Add(snare, at(bar, b), song.drums * 0.7f, 0.1f);
        // Hats on a full beat play louder than those between: with drums at 0.75 the levels are
        // about 0.19 and 0.11.
        if (song.hatStep > 0)
            for (float b = 0; b < beatsPerBar - 1e-3f; b += song.hatStep)
                out.Add(hat, at(bar, b), song.drums * 0.25f * (std::fmod(b, 1.0f) < 1e-3f ? 1.0f : 0.6f), 0.3f);
    }
    // A dotted-eighth echo widens the plucks and pads.
    out.PingPong(Frames(beat * 0.75f), 0.45f, 4, 0.35f);
    // Two interleaved channels, which must go with the `music` flag in the song's table entry,
    // because Get compares the two.
    return {out.Interleaved(0.7f), 2};
}

Rendered MusicMenu(int)
{
    // At 84 bpm the 8 bars last almost 23 s. There is no snare, and the hats fall on the beats
    // alone, so each plays at its full level.
    return Music({.seed = 1900, .bpm = 84, .bars = 8,
                  .chords = {{{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}},
                  .kicks = {0, 2.5f}, .snares = {}, .hatStep = 1, .bass = {{0, 0}, {2, 0}, {3, 7}}, .bassLength = 0.9f,
                  .arp = {0, 1, 2, 3, 2, 1}, .arpStep = 0.5f, .drums = 0.5f, .padLevel = 1.0f, .arpLevel = 0.35f,
                  .bassLevel = 0.4f});
}

Rendered MusicPlay(int v)
{
    // Variation 1 has a kick on every beat and a steady eighth-note bass; the other song moves
    // both off the beat. They last 16 s and 15 s.
    if (v == 1)
        return Music({.seed = 2000, .bpm = 120, .bars = 8,
                      .chords = {{{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}}},
                      .kicks = {0, 1, 2, 3}, .snares = {1, 3}, .hatStep = 0.25f,
                      .bass = {{0, 0}, {0.5f, 0}, {1, 12}, {1.5f, 0}, {2, 0}, {2.5f, 0}, {3, 12}, {3.5f, 7}},
                      .bassLength = 0.4f, .arp = {0, 1, 2, 3}, .arpStep = 0.25f, .drums = 0.75f, .padLevel = 0.6f,
                      .arpLevel = 0.35f, .bassLevel = 0.5f});
    return Music({.seed = 2100, .bpm = 128, .bars = 8,
                  .chords = {{{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}}},
                  .kicks = {0, 1.5f, 2, 3.5f}, .snares = {1, 3}, .hatStep = 0.5f,
                  .bass = {{0, 0}, {0.75f, 0}, {1.5f, 12}, {2, 0}, {2.75f, 7}, {3.5f, 0}}, .bassLength = 0.3f,
                  .arp = {0, 2, 3, 2, 4, 2}, .arpStep = 0.25f, .drums = 0.75f, .padLevel = 0.5f, .arpLevel = 0.4f,
                  .bassLevel = 0.55f});
}

// --- The library ---

struct Entry
{
    // The part of the name shared by the variations. Family and the gallery's keys work with it.
    const char* base;
    int variations; // 0: a single sound named `base`
    bool loop;
    // Gets the variation counted from 1, or 0 for a single sound.
    Rendered (*make)(int variation);
    /// Stereo, and long enough that a late start is better than waiting for it.
    bool music = false;
};

// The table's order is also the order of Bases() and Names(), and with them of the gallery's keys
// and tour.
const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> entries = {
        {"punch", 3, false, Punch},
        {"kick", 3, false, Kick},
        {"block", 2, false, Block},
        {"hurt", 3, false, Hurt},
        {"death", 2, false, Death},
        {"whoosh", 2, false, Whoosh},
        {"landing_boom", 0, false, LandingBoom},
        {"jump", 2, false, Jump},
        {"land", 2, false, Land},
        {"explosion", 0, false, Explosion},
        {"fire_loop", 0, true, FireLoop},
        {"extinguish_blast", 0, false, ExtinguishBlast},
        {"footstep_ground", 4, false, FootstepGround},
        {"footstep_water", 3, false, FootstepWater},
        {"water_skim_loop", 0, true, WaterSkimLoop},
        {"ui_click", 0, false, UiClick},
        {"white_flash", 0, false, WhiteFlash},
        {"text_disappear", 0, false, TextDisappear},
        {"help_me", 2, false, HelpMe},
        {"thank_you", 2, false, ThankYou},
        {"pickup", 2, false, Pickup},
        {"music_menu", 0, true, MusicMenu, true},
        {"music_play", 2, true, MusicPlay, true},
    };
    return entries;
}

// Variation 2 of "punch" is "punch_2", while "ui_click" has no variations and keeps its plain
// name.
std::string NameOf(const Entry& e, int variation)
{
    return e.variations == 0 ? std::string(e.base) : std::string(e.base) + "_" + std::to_string(variation);
}

// Finds the entry and variation a clip name stands for.
const Entry* Lookup(std::string_view name, int& variation)
{
    // The inner loop runs once with v = 0 for a single sound and from 1 to the count otherwise. A
    // bare "punch" therefore matches nothing. Without a match `variation` keeps the caller's
    // value.
    for (const Entry& e : Entries())
        for (int v = e.variations == 0 ? 0 : 1; v <= e.variations; ++v)
            if (NameOf(e, v) == name)
            {
                variation = v;
                return &e;
            }
    return nullptr;
}
} // namespace

const std::vector<std::string>& Bases()
{
    // Filled on the first call and then unchanged, so callers may keep the reference.
    static const std::vector<std::string> bases = [] {
        std::vector<std::string> out;
        for (const Entry& e : Entries()) out.emplace_back(e.base);
        return out;
    }();
    return bases;
}

const std::vector<std::string>& Names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : Entries())
            for (int v = e.variations == 0 ? 0 : 1; v <= e.variations; ++v) out.push_back(NameOf(e, v));
        return out;
    }();
    return names;
}

std::shared_ptr<platform::AudioClip> Get(std::string_view name)
{
    // Holds every clip handed out until the program ends, so a sound is rendered once and equal
    // names give the same pointer. std::less<> lets find take the string_view without making a
    // string. No lock guards the map, so calls belong on one thread.
    static std::map<std::string, std::shared_ptr<platform::AudioClip>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    int variation = 0;
    const Entry* e = Lookup(name, variation);
    // An unknown name is not cached, so each request for it logs again and returns null.
    if (!e)
    {
        platform::Log::Error("Sound library: no sound named '" + std::string(name) + "'");
        return nullptr;
    }
    // Rendered off the caller's thread: the game asks for most of its sounds while it builds a
    // scene, and plays them later, if at all.
    const int channels = e->music ? 2 : 1;
    // The job takes its values by copy, since it can run after Get has returned. The channel count
    // is fixed before any sample exists, so it comes from the table and not from the rendered
    // result.
    auto clip = platform::AudioClip::CreateInBackground(
        std::string(name), channels, kRate,
        [make = e->make, variation, channels]
        {
            Rendered r = make(variation);
            // Catches a table entry whose `music` flag does not fit its render function;
            // interleaved stereo taken as mono would play at half speed.
            if (r.channels != channels) throw std::logic_error("wrong channel count");
            return std::move(r.samples);
        },
        e->music ? platform::AudioClip::Pending::Hold : platform::AudioClip::Pending::Wait);
    cache.emplace(std::string(name), clip);
    return clip;
}

// Asks for every variation at once, so the first call starts the rendering of the whole family. An
// unknown base gives an empty list without a log line.
std::vector<std::shared_ptr<platform::AudioClip>> Family(std::string_view base)
{
    std::vector<std::shared_ptr<platform::AudioClip>> out;
    for (const Entry& e : Entries())
    {
        // Compares the text and not the pointers, because `base` is a string_view.
        if (e.base != base) continue;
        for (int v = e.variations == 0 ? 0 : 1; v <= e.variations; ++v) out.push_back(Get(NameOf(e, v)));
    }
    return out;
}

// Expects a full clip name: "music_play_1" is a loop, while the bare "music_play" is not found and
// gives false.
bool IsLoop(std::string_view name)
{
    int variation = 0;
    const Entry* e = Lookup(name, variation);
    return e && e->loop;
}
} // namespace content::sounds
