#include "platform/audio/AudioSystem.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavWriter.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

namespace platform
{
namespace detail
{
void DeliverToCaptures(const float* interleaved, size_t frames);
}

namespace
{
struct StereoGain
{
    float left = 0, right = 0;
};

float Attenuation(float distance, const AudioSource& s)
{
    const float minD = std::max(s.minDistance, 1e-4f);
    const float maxD = std::max(s.maxDistance, minD);
    if (distance <= minD) return 1.0f;
    if (s.rolloffMode == AudioRolloffMode::Linear)
        return maxD > minD ? std::clamp((maxD - distance) / (maxD - minD), 0.0f, 1.0f) : 0.0f;
    return minD / std::min(distance, maxD);
}

// Balance law: the centre keeps both ears at full gain (so a 3D voice straight ahead is as loud
// as a 2D one) and the far ear fades smoothly to silence at the side.
StereoGain Pan(float pan)
{
    const float theta = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    return {std::min(1.0f, std::numbers::sqrt2_v<float> * std::cos(theta)),
            std::min(1.0f, std::numbers::sqrt2_v<float> * std::sin(theta))};
}

// Where the active listener hears from, worked out once a block; absent without a listener.
struct Ear
{
    Vector3 position;
    Quaternion inverseRotation;
};

StereoGain SourceGain(const AudioSource& s, const std::optional<Ear>& ear, float fallbackGain)
{
    float gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
    gain *= s.outputAudioMixerGroup ? s.outputAudioMixerGroup->EffectiveGain() : fallbackGain;
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    StereoGain spatial; // silent without a listener
    if (blend > 0 && ear)
    {
        const Vector3 local = ear->inverseRotation * (s.transform().Position() - ear->position);
        const float distance = glm::length(local);
        const float a = Attenuation(distance, s);
        const StereoGain p = Pan(distance > 1e-4f ? local.x / distance : 0.0f);
        spatial = {a * p.left, a * p.right};
    }
    return {gain * ((1 - blend) + blend * spatial.left), gain * ((1 - blend) + blend * spatial.right)};
}

// A voice's gain across one block: ramped from the last block's to this one's, so changes do not click.
struct Ramp
{
    StereoGain from, delta;
    float inv; // 1 / frames in the block

    // Adds clip values `l`, `r` to output frame `i`, at the gain the ramp has reached there.
    void Add(float* out, int32_t i, float l, float r) const
    {
        const float t = static_cast<float>(i + 1) * inv;
        out[i * 2] += l * (from.left + delta.left * t);
        out[i * 2 + 1] += r * (from.right + delta.right * t);
    }
};

// Mixing numbers a block's output samples in 32 bits.
constexpr size_t kMaxBlockFrames = INT32_MAX / 2;

// What a clip reads past its last frame when it does not loop.
constexpr float kSilence[2] = {0, 0};

float Lerp(float a, float b, float frac) { return a + frac * (b - a); }

// Mixes the clip's frame `at` moved `frac` of the way towards the frame `next` into output frame `i`.
template <int Channels>
void Mix(const Ramp& ramp, float* out, int32_t i, const float* at, const float* next, float frac)
{
    const float l = Lerp(at[0], next[0], frac);
    const float r = Channels == 2 ? Lerp(at[1], next[1], frac) : l;
    ramp.Add(out, i, l, r);
}

// Resampled reads go in runs: read one by one, then mixed several at a time.
constexpr int32_t kRun = 256;

// Adds the values read for output frames i .. i + count - 1. Nothing aliases, so the compiler adds
// several frames at once, with the same sums as one at a time.
void MixRun(const Ramp ramp, float* __restrict out, const float* __restrict left, const float* __restrict right,
            int32_t i, int32_t count)
{
    for (int32_t k = 0; k < count; ++k) ramp.Add(out, i + k, left[k], right[k]);
}

// Mixes reads at `pos`, moved on by `step` after each, from output frame `i` on until the block is
// full or a read reaches `inner`; returns the next output frame.
template <int Channels>
int32_t MixResampled(const Ramp ramp, float* out, const float* data, double inner, double step, double& pos,
                     int32_t i, int32_t frames)
{
    double p = pos;
    while (i < frames && p < inner)
    {
        float left[kRun], right[kRun];
        const int32_t most = std::min(kRun, frames - i);
        int32_t count = 0;
        for (; count < most && p < inner; ++count, p += step)
        {
            const auto idx = static_cast<int64_t>(p);
            const auto frac = static_cast<float>(p - static_cast<double>(idx));
            const float* at = data + idx * Channels;
            left[count] = Lerp(at[0], at[Channels], frac);
            if constexpr (Channels == 2) right[count] = Lerp(at[1], at[3], frac);
        }
        MixRun(ramp, out, left, Channels == 2 ? right : left, i, count);
        i += count;
    }
    pos = p;
    return i;
}

// Output frames i .. i + count - 1 from consecutive whole clip frames starting at `at`, each with its
// next frame in the clip. Nothing aliases, so the compiler mixes several frames at once, with the
// same sums as one at a time.
template <int Channels>
void MixWholeFrames(const Ramp ramp, float* __restrict out, const float* __restrict at, int32_t i, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        Mix<Channels>(ramp, out, i + k, at + k * Channels, at + (k + 1) * Channels, 0.0f);
}

// Plays `frames` output frames of `v` into `out` with `ramp`, or when not `Heard` only moves it on
// exactly as far, so a voice nobody hears ends, wraps and resumes on the same sample as a heard one.
// Returns false once a voice that does not loop has played to its end.
template <int Channels, bool Heard>
bool Play(detail::AudioVoice& v, bool loop, double step, const Ramp ramp, float* out, int32_t frames)
{
    const AudioClip& clip = *v.clip;
    const size_t n = clip.Frames();
    const float* data = clip.Samples().data();
    const double length = static_cast<double>(n);
    // Below this position a read's next frame is in the clip; from it on, the next is the first
    // frame (looping) or silence.
    const double inner = static_cast<double>(n - 1);
    double pos = v.position;
    // At the clip's own rate from a whole frame every read lands on a whole frame: the position
    // stays an integer, so a run of frames can be added to it at once.
    const bool whole = step == 1.0 && pos == std::floor(pos);
    int32_t i = 0;
    while (i < frames)
    {
        if (whole)
        {
            if (pos < inner)
            {
                const auto first = static_cast<size_t>(static_cast<int64_t>(pos));
                const auto count = static_cast<int32_t>(std::min(static_cast<size_t>(frames - i), n - 1 - first));
                if constexpr (Heard) MixWholeFrames<Channels>(ramp, out, data + first * Channels, i, count);
                i += count;
                pos = static_cast<double>(first + static_cast<size_t>(count));
            }
        }
        else if constexpr (Heard)
            i = MixResampled<Channels>(ramp, out, data, inner, step, pos, i, frames);
        else
            for (; i < frames && pos < inner; ++i) pos += step;
        if (i == frames) break;
        if (pos >= length)
        {
            if (!loop)
            {
                v.position = pos;
                return false;
            }
            pos = std::fmod(pos, length);
            continue;
        }
        // The last frame: it leads into the first when looping, into silence otherwise.
        if constexpr (Heard)
            Mix<Channels>(ramp, out, i, data + (n - 1) * Channels, loop ? data : kSilence,
                          static_cast<float>(pos - inner));
        pos += step;
        ++i;
    }
    v.position = pos;
    return loop || pos < length;
}

// Plays one voice for a block at gain `to`; a voice silent across the whole block only moves on.
bool RenderVoice(detail::AudioVoice& v, bool loop, double step, StereoGain to, float* out, int32_t frames)
{
    const AudioClip& clip = *v.clip;
    if (clip.Frames() == 0) return false;
    const StereoGain from = v.gainLeft < 0 ? to : StereoGain{v.gainLeft, v.gainRight};
    v.gainLeft = to.left;
    v.gainRight = to.right;
    const Ramp ramp{from, {to.left - from.left, to.right - from.right}, 1.0f / static_cast<float>(frames)};
    if (from.left == 0 && from.right == 0 && to.left == 0 && to.right == 0)
        return Play<1, false>(v, loop, step, ramp, out, frames);
    return clip.Channels() == 2 ? Play<2, true>(v, loop, step, ramp, out, frames)
                                : Play<1, true>(v, loop, step, ramp, out, frames);
}
} // namespace

// What every source of one block shares.
struct AudioSystem::Block
{
    std::optional<Ear> ear;
    float fallbackGain = 1;
    double rate = 0;
    bool wait = false;
    float* out = nullptr;
    int32_t frames = 0;
};

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

void AudioSystem::Register(AudioSource& source)
{
    source.m_system = this;
    source.m_activation = m_activations++;
    source.Sound();
}

void AudioSystem::Unregister(AudioSource& source)
{
    if (source.m_listed)
        std::erase_if(m_sounding, [&](const Sounding& s) { return s.source == &source; });
    source.m_listed = false;
    source.m_system = nullptr;
}

void AudioSystem::Sound(AudioSource& source)
{
    if (source.m_listed) return;
    source.m_listed = true;
    const auto at = std::upper_bound(m_sounding.begin(), m_sounding.end(), source.m_activation,
                                     [](uint64_t activation, const Sounding& s) { return activation < s.activation; });
    m_sounding.insert(at, {source.m_activation, &source});
}

void AudioSystem::Register(AudioListener& listener)
{
    if (!m_listeners.empty() && !m_warnedListeners)
    {
        m_warnedListeners = true;
        Log::Warning("Audio: more than one audio listener is active; hearing from the latest, '" +
                     listener.gameObject().Name() + "'");
    }
    m_listeners.push_back(&listener);
}

void AudioSystem::Unregister(AudioListener& listener) { std::erase(m_listeners, &listener); }

AudioListener* AudioSystem::ActiveListener() const { return m_listeners.empty() ? nullptr : m_listeners.back(); }

void AudioSystem::OnPostLateUpdate()
{
    const int rate = AudioSettings::OutputSampleRate();
    m_pendingFrames += static_cast<double>(Time::UnscaledDeltaTime()) * rate;
    // Frame times are floats: 0.02 s is a hair short of 960 frames, which must still count as 960.
    // Mixing numbers a block's samples in 32 bits; a longer stall is rendered over the next frames.
    const auto frames = std::min(static_cast<size_t>(std::floor(m_pendingFrames + 1e-3)), kMaxBlockFrames);
    if (frames == 0) return;
    m_pendingFrames = std::max(0.0, m_pendingFrames - static_cast<double>(frames));

    if (!m_deviceTried)
    {
        m_deviceTried = true;
        if (!Engine::Get().Config().headless) m_device = OpenSdlAudioDevice(rate);
    }
    Mix(frames, static_cast<double>(frames) / rate);
    for (float& s : m_block) s = std::clamp(s, -1.0f, 1.0f);
    if (m_device) m_device->Submit(m_block.data(), frames);
    if (m_dump) m_dump->Write(m_block.data(), m_block.size());
    detail::DeliverToCaptures(m_block.data(), frames);
}

void AudioSystem::Mix(size_t frames, double seconds)
{
    m_block.assign(frames * 2, 0.0f);
    for (const auto& mixer : detail::LiveMixers()) mixer->Advance(seconds);
    Block block;
    if (const AudioListener* listener = ActiveListener())
    {
        const Transform& ear = listener->transform();
        block.ear = Ear{ear.Position(), glm::inverse(ear.Rotation())};
    }
    if (defaultGroup) block.fallbackGain = defaultGroup->EffectiveGain();
    block.rate = AudioSettings::OutputSampleRate();
    // A held clip still rendering in the background starts once it is there (at once in
    // deterministic runs, whose output must not depend on thread timing). The mix runs on the main
    // thread and the device only drains what it is handed, so a wait here never stalls the output.
    block.wait = Engine::Get().Deterministic();
    block.out = m_block.data();
    block.frames = static_cast<int32_t>(frames);
    // Sources that fall silent leave the list; the rest keep their order.
    size_t kept = 0;
    for (const Sounding& s : m_sounding)
        if (MixSource(*s.source, block))
            m_sounding[kept++] = s;
        else
            s.source->m_listed = false;
    m_sounding.resize(kept);
}

bool AudioSystem::MixSource(AudioSource& source, const Block& block)
{
    if (!source.IsPlaying()) return false;
    const StereoGain gain = SourceGain(source, block.ear, block.fallbackGain);
    const double pitch = std::clamp(source.pitch, 0.0f, 3.0f);
    auto render = [&](detail::AudioVoice& v, bool loop) {
        if (!block.wait && v.clip->WhilePending() == AudioClip::Pending::Hold && !v.clip->IsReady())
            return true;
        const double step = pitch * v.clip->Frequency() / block.rate;
        return RenderVoice(v, loop, step, {gain.left * v.volumeScale, gain.right * v.volumeScale}, block.out,
                           block.frames);
    };
    if (source.m_main && !render(*source.m_main, source.loop)) source.m_main.reset();
    std::erase_if(source.m_oneShots, [&](detail::AudioVoice& v) { return !render(v, false); });
    return source.m_main || !source.m_oneShots.empty();
}

bool AudioSystem::StartDump(const std::string& path)
{
    StopDump();
    auto writer = std::make_unique<WavWriter>(path, AudioSettings::OutputSampleRate(), 2);
    if (!writer->Ok())
    {
        Diagnostics::Error("cannot write the audio dump '" + path + "': " + writer->Error());
        return false;
    }
    m_dump = std::move(writer);
    m_dumpPath = path;
    return true;
}

bool AudioSystem::StopDump()
{
    if (!m_dump) return true;
    const bool ok = m_dump->Close();
    if (!ok) Diagnostics::Error("the audio dump '" + m_dumpPath + "' could not be written: " + m_dump->Error());
    m_dump.reset();
    return ok;
}

void AudioSystem::OnShutdown()
{
    StopDump();
    m_device.reset();
}
std::span<const Phase> AudioSystem::Phases() const
{
    static constexpr Phase kPhases[] = {Phase::Audio};
    return kPhases;
}

void AudioSystem::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::Audio: OnPostLateUpdate(); break;
    default: break;
    }
}
} // namespace platform
