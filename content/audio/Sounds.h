#pragma once
// The game's procedural sound library: every clip is synthesised in the background once first asked
// for, and then kept.
//
// Sounds with variations (picked at random by the game) are numbered from 1, for example
// "punch_1" .. "punch_3"; Family("punch") returns them all.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class AudioClip;
}

namespace content::sounds
{
/// The clip called `name` (its samples may still be on their way), or null (with a logged error)
/// for a name not in the library.
std::shared_ptr<platform::AudioClip> Get(std::string_view name);
/// Every sound's base name (a family of variations or a single sound), in gallery order.
const std::vector<std::string>& Bases();
/// Every clip name in the library, in gallery order.
const std::vector<std::string>& Names();
/// The variations of `base` ("punch" gives punch_1 .. punch_3); a sound without variations gives
/// itself; an unknown base gives an empty list.
std::vector<std::shared_ptr<platform::AudioClip>> Family(std::string_view base);
/// Whether the clip loops seamlessly (fire, water skim, music), so its source should loop.
bool IsLoop(std::string_view name);
} // namespace content::sounds
