#pragma once
// Development soak of the ad package: while the bot plays, the game asks for rewarded ads now and
// then and the app goes to the background and back; the sandbox's live ad objects, the time scale
// and the held game are watched, and RESULT lines report them with the reward counters at the end.

namespace platform
{
class Engine;
}

namespace content
{
/// Adds a start-up hook that creates the watcher, kept alive across scene loads, for `seconds` of
/// real time (virtual with a fixed frame time). [Units: s]
void StartAdsSoak(platform::Engine& engine, double seconds);
} // namespace content
