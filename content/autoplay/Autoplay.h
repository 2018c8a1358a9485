#pragma once
// The autoplay bot: plays the game as a person would, through the virtual input names and the
// HUD's buttons only, or through the keys and mouse a person has, and reports how many quests it
// completed.

namespace platform
{
class Engine;
}

namespace content
{
/// Adds a start-up hook that creates the bot, kept alive across scene loads. It accepts the
/// first-run notice, starts a new game, and for each quest waits for the task line, asks for the
/// hint (its button; with `devices` its key, as the mouse is looking around then), walks (run toggled on) along the streets to the marker it reveals, or flies there
/// high over the towers when it is far ("RESULT far_flights N flights" counts those), and presses
/// next quest on the quest-complete panel; it carries the injured to their safe zones, reads
/// conversations through with a tap to finish each line's typing and one to move on, and counts
/// completed tasks by kind ("RESULT tasks_completed_<kind> N tasks", one line per kind seen).
/// After `quests` quests and the start of the next one it prints "RESULT quests_completed N
/// quests" and quits; it gives up (printing the same line with what it managed) after
/// `timeLimit` seconds of real time. [Units: s] With `devices` every intent is a key, mouse button,
/// mouse motion or mouse click found from the game's bindings, as a desktop player's are; the
/// same decisions drive both.
void StartAutoplay(platform::Engine& engine, bool devices = false, int quests = 5, double timeLimit = 1800);
} // namespace content
