#pragma once
// Where shared clip lists play: the audio service of the game's flow implements it.
#include "core/Singleton.h"

#include <memory>

namespace platform
{
class AudioClip;
}

namespace game
{
class ClipSink : public ServiceInterface<ClipSink>
{
public:
    virtual ~ClipSink() = default;
    /// Plays `clip` once at `volume` (0-1).
    virtual void PlayOnShot(const std::shared_ptr<platform::AudioClip>& clip, float volume) = 0;
};
} // namespace game
