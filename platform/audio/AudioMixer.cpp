/*
 * Keeps a tree of volume groups and moves their decibel values over time. A snapshot's
 * TransitionTo locks its mixer and records start, target and duration on each group it lists;
 * Advance then steps each group's volume until the duration is reached. EffectiveGain reads those
 * same volumes, so it reflects the current point of a fade. Mixers are registered weakly and found
 * through LiveMixers.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{
constexpr float kSilentDb = -80.0f;
constexpr float kMaxDb = 20.0f;

// Weak entries, so the registry does not keep a mixer alive; LiveMixers drops the expired ones.
std::vector<std::weak_ptr<AudioMixer>>& Registry()
{
    static std::vector<std::weak_ptr<AudioMixer>> mixers;
    return mixers;
}
} // namespace

namespace detail
{
std::vector<std::shared_ptr<AudioMixer>> LiveMixers()
{
    auto& reg = Registry();
    std::vector<std::shared_ptr<AudioMixer>> out;
    std::erase_if(reg, [](const std::weak_ptr<AudioMixer>& w) { return w.expired(); });
    out.reserve(reg.size());
    for (const auto& w : reg)
        if (auto m = w.lock()) out.push_back(std::move(m));
    return out;
}

// 20 dB is a factor of ten in amplitude: -20 gives 0.1, 0 gives 1 and 20 or more gives 10.
float DecibelsToGain(float db)
{
    if (db <= kSilentDb) return 0.0f;
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}
} // namespace detail

// --- Groups ---

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : m_name(std::move(name)), m_parent(std::move(parent))
{
}

void AudioMixerGroup::SetVolume(float db)
{
    m_volumeDb = std::min(db, kMaxDb);
    // Otherwise the next Advance would overwrite the new value.
    m_transitioning = false;
}

float AudioMixerGroup::EffectiveGain() const
{
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->m_parent.get()) gain *= detail::DecibelsToGain(g->m_volumeDb);
    return gain;
}

// --- Snapshots ---

AudioMixerSnapshot::AudioMixerSnapshot(std::string name, std::weak_ptr<AudioMixer> mixer)
    : m_name(std::move(name)), m_mixer(std::move(mixer))
{
}

void AudioMixerSnapshot::SetVolume(const std::shared_ptr<AudioMixerGroup>& group, float db)
{
    if (!group) return;
    // Setting a group twice replaces its entry, so a transition sees one volume per group.
    for (auto& [g, v] : m_volumes)
        if (g == group)
        {
            v = std::min(db, kMaxDb);
            return;
        }
    m_volumes.emplace_back(group, std::min(db, kMaxDb));
}

void AudioMixerSnapshot::TransitionTo(float seconds)
{
    if (auto mixer = m_mixer.lock()) mixer->StartTransition(*this, seconds);
}

// --- Mixer ---

AudioMixer::AudioMixer(std::string name) : m_name(std::move(name))
{
    // Must stay first, since Master() returns the front of the list.
    m_groups.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name)
{
    auto mixer = std::make_shared<AudioMixer>(std::move(name));
    Registry().push_back(mixer);
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::CreateGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
{
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), parent ? std::move(parent) : Master());
    m_groups.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const
{
    for (const auto& g : m_groups)
        if (g->Name() == name) return g;
    return nullptr;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::CreateSnapshot(std::string name)
{
    // A weak link, because the mixer owns the snapshot and a strong one would form a cycle that
    // frees neither.
    auto snapshot = std::make_shared<AudioMixerSnapshot>(std::move(name), weak_from_this());
    m_snapshots.push_back(snapshot);
    return snapshot;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view name) const
{
    for (const auto& s : m_snapshots)
        if (s->Name() == name) return s;
    return nullptr;
}

void AudioMixer::StartTransition(const AudioMixerSnapshot& snapshot, float seconds)
{
    for (const auto& [group, db] : snapshot.m_volumes)
    {
        // Keeps zero durations out of the division in Advance.
        if (seconds <= 0)
        {
            group->SetVolume(db);
            continue;
        }
        group->m_fromDb = group->m_volumeDb;
        group->m_toDb = db;
        group->m_elapsed = 0;
        group->m_duration = seconds;
        group->m_transitioning = true;
    }
}

void AudioMixer::Advance(double seconds)
{
    for (const auto& g : m_groups)
    {
        if (!g->m_transitioning) continue;
        g->m_elapsed += seconds;
        // Interpolate from a floor of -80 dB, so a fade up from "off" is audible from the start.
        const float from = std::max(g->m_fromDb, kSilentDb);
        const float to = std::max(g->m_toDb, kSilentDb);
        const double f = std::clamp(g->m_elapsed / g->m_duration, 0.0, 1.0);
        // From -100 to 0 dB over 2 s, the start is raised to -80, so after 1 s the volume is -40.
        // The end takes the exact target, which may lie below the floor.
        g->m_volumeDb = f >= 1.0 ? g->m_toDb : from + static_cast<float>(f) * (to - from);
        if (f >= 1.0) g->m_transitioning = false;
    }
}
} // namespace platform
