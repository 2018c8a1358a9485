#pragma once
#include "platform/audio/AudioMixer.h"
#include "platform/runtime/Component.h"

#include <memory>

namespace game
{
/// Moves the audio mixer to a snapshot (a target for editor-bound events).
class SnapshotTransition : public platform::Component
{
public:
    // --- Editor values ---
    std::shared_ptr<platform::AudioMixerSnapshot> snapshot;
    /// [Units: s]
    float TimeofTransition = 0.5f;

    void Change();
};
} // namespace game
