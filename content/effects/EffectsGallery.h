#pragma once
// A scene for judging the presentation effects on screen: the hero walking and then running in
// circles (dust, prints, step sounds), a radar dish sweeping, the city moods taking turns and a
// blur pulse every few seconds.
namespace content
{
/// Registers the scene "effects-gallery" under `buildIndex`.
void RegisterEffectsGallery(int buildIndex);
} // namespace content
