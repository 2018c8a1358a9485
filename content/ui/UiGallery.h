#pragma once
// The "ui-gallery" scene: every UI widget, the on-screen controls, typewriter text and HUD markers.

namespace content
{
void RegisterUiGallery();
} // namespace content
