#pragma once
// Mixer assets: groups with volumes in decibels, and snapshots the mixer moves to over time.
//
// A group's loudness is the product of its own gain and its parents' gains. Volumes are decibels:
// 0 dB leaves a signal as it is, -80 dB and below silences it. Snapshot transitions run on the
// audio timeline (unscaled frame time), so they also complete while game time is paused.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class AudioMixer;
class AudioSystem;

class AudioMixerGroup
{
public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

    const std::string& Name() const { return m_name; }
    /// The group this one feeds; null for the mixer's master group.
    const std::shared_ptr<AudioMixerGroup>& Parent() const { return m_parent; }
    /// [Units: dB] [Limit: <= 20]
    float Volume() const { return m_volumeDb; }
    /// Sets the volume at once and cancels a running snapshot transition on this group.
    void SetVolume(float db);
    /// Linear gain of this group and every parent. [Limit: 0 .. 10]
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    std::string m_name;
    std::shared_ptr<AudioMixerGroup> m_parent;
    float m_volumeDb = 0;
    // Snapshot transition in progress
    float m_fromDb = 0, m_toDb = 0;
    double m_elapsed = 0, m_duration = 0;
    bool m_transitioning = false;
};

class AudioMixerSnapshot
{
public:
    AudioMixerSnapshot(std::string name, std::weak_ptr<AudioMixer> mixer);

    const std::string& Name() const { return m_name; }
    /// The volume this snapshot gives `group`. Groups a snapshot does not set keep their volume.
    void SetVolume(const std::shared_ptr<AudioMixerGroup>& group, float db);
    /// Moves the mixer's groups to this snapshot's volumes, linearly in decibels, over `seconds`
    /// (<= 0: at once). A transition started while another runs starts from the current volumes.
    void TransitionTo(float seconds);

private:
    friend class AudioMixer;
    std::string m_name;
    std::weak_ptr<AudioMixer> m_mixer;
    std::vector<std::pair<std::shared_ptr<AudioMixerGroup>, float>> m_volumes;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer>
{
public:
    /// A mixer with one group, "Master".
    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& Name() const { return m_name; }
    const std::shared_ptr<AudioMixerGroup>& Master() const { return m_groups.front(); }
    /// A new group feeding `parent` (the master group when null).
    std::shared_ptr<AudioMixerGroup> CreateGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = {});
    /// First group with this name, or null.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    std::shared_ptr<AudioMixerSnapshot> CreateSnapshot(std::string name);
    /// First snapshot with this name, or null.
    std::shared_ptr<AudioMixerSnapshot> FindSnapshot(std::string_view name) const;

    explicit AudioMixer(std::string name);

private:
    friend class AudioMixerSnapshot;
    friend class AudioSystem;
    void StartTransition(const AudioMixerSnapshot& snapshot, float seconds);
    /// Advances running transitions by `seconds` of the audio timeline.
    void Advance(double seconds);

    std::string m_name;
    std::vector<std::shared_ptr<AudioMixerGroup>> m_groups;
    std::vector<std::shared_ptr<AudioMixerSnapshot>> m_snapshots;
};

namespace detail
{
/// Every mixer still alive, for the mixing step to advance.
std::vector<std::shared_ptr<AudioMixer>> LiveMixers();
/// Decibels to linear gain; -80 dB and below is silence.
float DecibelsToGain(float db);
} // namespace detail
} // namespace platform
