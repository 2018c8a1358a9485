#pragma once
// The mixer's output: sample rate, the WAV dump of a run, and capture of rendered audio for tests.
//
// The mixer runs at the end of every frame (after LateUpdate, cameras and tweens) and renders
// as much audio as the frame's unscaled time covers, so a deterministic run produces the same
// samples every time. Output is float stereo, clamped to [-1, 1]; headless runs have no device but
// still mix.
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class AudioMixerGroup;

namespace AudioSettings
{
/// [Units: Hz]
int OutputSampleRate();
} // namespace AudioSettings

namespace Audio
{
/// Writes everything the mixer produces from now on to a 16-bit stereo WAV file at `path`,
/// replacing a dump already running. Finalised by StopDump or at engine shutdown. Needs a running
/// engine; says why and returns false when the file cannot be written.
bool StartDump(const std::string& path);
/// Finalises the running dump, if any; false (with an error line) when it could not be written whole.
bool StopDump();
/// Sources without a mixer group of their own feed `group` (null: straight to the output), so
/// one group can set the loudness of every effect however it was made.
void SetDefaultGroup(std::shared_ptr<AudioMixerGroup> group);
} // namespace Audio

/// Collects the mixer's output while alive (tests): interleaved stereo at OutputSampleRate().
/// Made while an engine runs, it starts that engine's mixer, so silent frames are captured too.
class AudioCapture
{
public:
    AudioCapture();
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    const std::vector<float>& Samples() const { return m_samples; }
    size_t Frames() const { return m_samples.size() / 2; }
    float Left(size_t frame) const { return m_samples[frame * 2]; }
    float Right(size_t frame) const { return m_samples[frame * 2 + 1]; }
    void Clear() { m_samples.clear(); }

    /// Called by the mixing step with each rendered block.
    void Append(const float* interleaved, size_t frames);

private:
    std::vector<float> m_samples;
};
} // namespace platform
