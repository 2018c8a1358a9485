#pragma once
// Private: the sound card behind the mixer. No SDL types leave SdlAudioDevice.cpp.
#include <cstddef>
#include <memory>

namespace platform
{
class AudioDevice
{
public:
    virtual ~AudioDevice() = default;
    /// Queues a block of interleaved float stereo frames for playback.
    virtual void Submit(const float* interleaved, size_t frames) = 0;
};

/// Opens the default output (SDL's dummy driver when the default one fails), or null with a
/// logged warning when there is no usable device at all; the mixer then runs without one.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(int sampleRate);
} // namespace platform
