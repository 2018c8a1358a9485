#pragma once
// A scene that shows every character playing every ground clip, for judging them on screen.
namespace content::characters
{
/// Registers the scene "character-gallery" under `buildIndex`.
void RegisterCharacterGallery(int buildIndex);
} // namespace content::characters
