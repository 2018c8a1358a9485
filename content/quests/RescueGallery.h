#pragma once
// A scene that shows the rescue's poses side by side, for judging them on screen: the hero with a
// civilian over his shoulder, and civilians lying injured, fallen, and thanking.
namespace content
{
/// Registers the scene "rescue-gallery" under `buildIndex`.
void RegisterRescueGallery(int buildIndex);
} // namespace content
