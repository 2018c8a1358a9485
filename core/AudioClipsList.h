#pragma once
#include "core/ScriptableList.h"

#include <memory>

namespace platform
{
class AudioClip;
}

namespace game
{
/// A shared list of sound variations.
class AudioClipsList : public ScriptableList<std::shared_ptr<platform::AudioClip>>
{
public:
    /// Plays one random clip once through the clip sink (the audio service) (a target for editor-bound events).
    /// An empty list plays nothing.
    void PlayRandom();
};
} // namespace game
