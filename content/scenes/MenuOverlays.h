#pragma once
// The controls help and the settings menu, kept alive across scenes with the start-up services:
// opened with F1 (the gamepad's Back) or from the start screen's and the pause panel's buttons.
namespace platform
{
class Transform;
}

namespace content
{
inline constexpr const char* kControlsMenu = "Controls";
inline constexpr const char* kSettingsMenu = "Settings";

/// Builds both menus (closed) under `root`.
void BuildMenuOverlays(platform::Transform& root);
/// Opens the menu called `name`, if it exists.
void OpenMenu(const char* name);
} // namespace content
