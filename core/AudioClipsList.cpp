/*
 * Hands one random clip to the clip sink at full volume; without a sink nothing plays.
 */
#include "core/AudioClipsList.h"

#include "core/ClipSink.h"
#include "platform/audio/AudioClip.h"

namespace game
{
void AudioClipsList::PlayRandom()
{
    const auto clip = Item_GetRandom();
    if (!clip) return;
    if (ClipSink* sink = ClipSink::Instance()) sink->PlayOnShot(clip, 1);
}
} // namespace game
