#pragma once
// The software mixer: renders every sounding source into float stereo at the end of each frame and
// hands the block to the device, the dump and the captures. Internal to the audio module.
#include "platform/runtime/Engine.h"

#include <cstdint>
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
    /// Puts an active source that has something playing on the list the mixer walks.
    void Sound(AudioSource& source);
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
    struct Block;
    /// Mixes the voices of `source`; false once it has nothing left to play (or is paused).
    bool MixSource(AudioSource& source, const Block& block);

    struct Sounding
    {
        uint64_t activation;
        AudioSource* source;
    };
    // Active sources with a voice, in order of activation: the order voices are summed in.
    std::vector<Sounding> m_sounding;
    uint64_t m_activations = 0;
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
