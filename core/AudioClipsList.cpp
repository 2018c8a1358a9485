#include "core/AudioClipsList.h"

#include "flow/AudioManager.h"
#include "platform/audio/AudioClip.h"

namespace game
{
void AudioClipsList::PlayRandom()
{
    const auto clip = Item_GetRandom();
    if (!clip) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnShot(clip, 1);
}
} // namespace game
