#pragma once
// Bridge from the window's SDL event loop to the input system.
#include <string>

union SDL_Event;

namespace platform::Input
{
/// Feeds one polled SDL event (keys, mouse, game controllers, fingers, focus loss); true when it
/// was input. Game controllers are opened as SDL reports them (after StartSdlGamepads).
bool HandleSdlEvent(const SDL_Event& event);
/// Starts SDL's game controller support; pads already plugged in are then reported as events.
/// False, with SDL's reason in `error`, when it cannot start (input works without pads then).
bool StartSdlGamepads(std::string& error);
/// Closes the open pads and stops SDL's game controller support.
void StopSdlGamepads();
} // namespace platform::Input
