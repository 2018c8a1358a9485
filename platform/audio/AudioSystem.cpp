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
#include <cmath>
#include <numbers>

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

StereoGain SourceGain(const AudioSource& s, const AudioListener* listener, const AudioMixerGroup* fallback)
{
    float gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
    if (const AudioMixerGroup* group = s.outputAudioMixerGroup ? s.outputAudioMixerGroup.get() : fallback)
        gain *= group->EffectiveGain();
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    StereoGain spatial; // silent without a listener
    if (blend > 0 && listener)
    {
        const Transform& ear = listener->transform();
        const Vector3 local = glm::inverse(ear.Rotation()) * (s.transform().Position() - ear.Position());
        const float distance = glm::length(local);
        const float a = Attenuation(distance, s);
        const StereoGain p = Pan(distance > 1e-4f ? local.x / distance : 0.0f);
        spatial = {a * p.left, a * p.right};
    }
    return {gain * ((1 - blend) + blend * spatial.left), gain * ((1 - blend) + blend * spatial.right)};
}

// Adds `frames` output frames of `v` to `out`, ramping the gain from the last block's to `to`.
// Returns false once a voice that does not loop has played to its end.
bool RenderVoice(detail::AudioVoice& v, bool loop, double step, StereoGain to, float* out, size_t frames)
{
    const AudioClip& clip = *v.clip;
    const size_t n = clip.Frames();
    if (n == 0) return false;
    const float* data = clip.Samples().data();
    const bool stereo = clip.Channels() == 2;
    const StereoGain from = v.gainLeft < 0 ? to : StereoGain{v.gainLeft, v.gainRight};
    v.gainLeft = to.left;
    v.gainRight = to.right;
    const double length = static_cast<double>(n);
    const float inv = 1.0f / static_cast<float>(frames);
    for (size_t i = 0; i < frames; ++i)
    {
        if (v.position >= length)
        {
            if (!loop) return false;
            v.position = std::fmod(v.position, length);
        }
        const auto idx = static_cast<size_t>(v.position);
        const auto frac = static_cast<float>(v.position - static_cast<double>(idx));
        const bool hasNext = idx + 1 < n || loop;
        const size_t next = idx + 1 < n ? idx + 1 : 0;
        float l, r;
        if (stereo)
        {
            const float l1 = hasNext ? data[next * 2] : 0.0f, r1 = hasNext ? data[next * 2 + 1] : 0.0f;
            l = data[idx * 2] + frac * (l1 - data[idx * 2]);
            r = data[idx * 2 + 1] + frac * (r1 - data[idx * 2 + 1]);
        }
        else
        {
            const float s1 = hasNext ? data[next] : 0.0f;
            l = r = data[idx] + frac * (s1 - data[idx]);
        }
        const float t = static_cast<float>(i + 1) * inv;
        out[i * 2] += l * (from.left + (to.left - from.left) * t);
        out[i * 2 + 1] += r * (from.right + (to.right - from.right) * t);
        v.position += step;
    }
    return loop || v.position < length;
}
} // namespace

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

void AudioSystem::Register(AudioSource& source) { m_sources.push_back(&source); }
void AudioSystem::Unregister(AudioSource& source) { std::erase(m_sources, &source); }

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
    const auto frames = static_cast<size_t>(std::floor(m_pendingFrames + 1e-3));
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
    const AudioListener* listener = ActiveListener();
    for (AudioSource* source : m_sources) MixSource(*source, listener, frames);
}

void AudioSystem::MixSource(AudioSource& source, const AudioListener* listener, size_t frames)
{
    if (source.m_paused || (!source.m_main && source.m_oneShots.empty())) return;
    const StereoGain gain = SourceGain(source, listener, defaultGroup.get());
    const double rate = AudioSettings::OutputSampleRate();
    const double pitch = std::clamp(source.pitch, 0.0f, 3.0f);
    // A clip still rendering in the background starts once it is there (at once in deterministic
    // runs, whose output must not depend on thread timing).
    const bool wait = Engine::Get().Deterministic();
    auto render = [&](detail::AudioVoice& v, bool loop) {
        if (!wait && !v.clip->IsReady()) return true;
        const double step = pitch * v.clip->Frequency() / rate;
        return RenderVoice(v, loop, step, {gain.left * v.volumeScale, gain.right * v.volumeScale}, m_block.data(),
                           frames);
    };
    if (source.m_main && !render(*source.m_main, source.loop)) source.m_main.reset();
    std::erase_if(source.m_oneShots, [&](detail::AudioVoice& v) { return !render(v, false); });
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
