#pragma once
// A developer scene for listening to the sound library.

namespace content
{
/// Registers the scene "audio-gallery": each sound family on a key (1-0, Q-P, A; loops toggle),
/// Space plays the whole library in turn. Headless runs play it in turn at once and quit after.
void RegisterAudioGallery();
} // namespace content
