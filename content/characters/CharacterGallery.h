#pragma once
// A scene that shows every character playing every ground clip, for judging them on screen.
#include "platform/runtime/Math.h"

namespace content::characters
{
/// The stage every gallery scene stands on: soft light, a sun, a green ground and a main camera
/// at `camera` looking at `target`.
void BuildGalleryStage(const platform::Vector3& camera, const platform::Vector3& target);

/// Registers the scene "character-gallery" under `buildIndex`.
void RegisterCharacterGallery(int buildIndex);
} // namespace content::characters
