#pragma once
// Helpers shared by the audio tests: clips whose every sample is known, and a scene with sources.
#include "support/World.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"

#include <memory>
#include <vector>

namespace platform::test
{
/// Frames the mixer renders per test frame (0.02 s at 48 kHz).
constexpr size_t kBlock = 960;

/// A mono clip holding `value` in every sample: its output is the gain applied to it.
inline std::shared_ptr<AudioClip> ConstantClip(float value, size_t frames, int rate = 48000)
{
    return AudioClip::Create("constant", std::vector<float>(frames, value), 1, rate);
}

/// A mono clip counting up from 0 in steps of 1/frames: every output frame shows where the voice is.
inline std::shared_ptr<AudioClip> RampClip(size_t frames, int rate = 48000)
{
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = static_cast<float>(i) / static_cast<float>(frames);
    return AudioClip::Create("ramp", std::move(s), 1, rate);
}

/// An AudioSource on a new object, without play-on-awake, at `position`.
inline AudioSource& MakeSource(const char* name, Vector3 position = {})
{
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(position);
    AudioSource& s = g.AddComponent<AudioSource>();
    s.playOnAwake = false;
    return s;
}

/// A test world whose mixer output is captured from the first frame.
struct AudioWorld
{
    World world;
    AudioCapture capture;
    AudioSource* source = nullptr;

    /// Loads a scene with one 2D source named "speaker" (plus whatever `extra` builds).
    explicit AudioWorld(const std::function<void()>& extra = {})
    {
        world.LoadScene("audio", [&] {
            source = &MakeSource("speaker");
            if (extra) extra();
        });
    }
};
} // namespace platform::test
