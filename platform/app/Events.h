#pragma once
// Raw window events for modules that need them (input devices, developer panels), without SDL in headers.
#include "platform/runtime/Math.h"

#include <functional>

namespace platform::app
{
/// Receives each event as `const SDL_Event*` (cast it in a .cpp that includes SDL).
using EventHook = std::function<void(const void* sdlEvent)>;

/// Hooks run for every event the window receives, in the order they were added, at the very start of
/// each frame: the window's system reads events in the WindowEvents phase, so the Input phase
/// already sees this frame's events. Headless runs have no window and no events. Returns an id
/// for RemoveEventHook. A hook may add or remove hooks; removal takes effect at once.
int AddEventHook(EventHook hook);
void RemoveEventHook(int id);

/// A point in window coordinates (origin top-left, as SDL reports mouse and touch positions; touch
/// positions come normalised, so multiply them by WindowSize() first) to a screen point (pixels of
/// Screen::Width() x Screen::Height(), origin bottom-left), the space cameras and the 2D layer use.
Vector2 WindowToScreenPoint(const Vector2& windowPoint);
/// The open window's size in window coordinates; (0, 0) without a window.
Vector2 WindowSize();
} // namespace platform::app
