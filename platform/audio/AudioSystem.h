#pragma once
// The software mixer: renders every active source into float stereo at the end of each frame and
// hands the block to the device, the dump and the captures. Internal to the audio module.
#include "platform/runtime/Engine.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class AudioSource;
class AudioListener;
class AudioDevice;
class WavWriter;
class AudioMixerGroup;

class AudioSystem final : public EngineSystem
{
public:
    AudioSystem();
    ~AudioSystem() override;

    /// After tweens and the camera brain, so listeners and sources are where they are drawn.
    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;
    void OnPostLateUpdate();
    void OnShutdown() override;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);
    AudioListener* ActiveListener() const;

    /// The group that voices of sources without a group of their own feed; null: the output.
    std::shared_ptr<AudioMixerGroup> defaultGroup;

    bool StartDump(const std::string& path);
    /// False (with an error line) when the dump could not be written whole.
    bool StopDump();

private:
    /// Renders `frames` frames into m_block and advances every voice and mixer by that much.
    void Mix(size_t frames, double seconds);
    void MixSource(AudioSource& source, const AudioListener* listener, size_t frames);

    std::vector<AudioSource*> m_sources;     // active sources, in order of activation
    std::vector<AudioListener*> m_listeners; // active listeners, latest last
    std::vector<float> m_block;
    double m_pendingFrames = 0; // fractional frames carried to the next block
    bool m_deviceTried = false;
    bool m_warnedListeners = false;
    std::unique_ptr<AudioDevice> m_device;
    std::unique_ptr<WavWriter> m_dump;
    std::string m_dumpPath;
};
} // namespace platform
