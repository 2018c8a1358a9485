#pragma once
// The dialogue box of the gameplay HUD: the speaker's name and the typed line at the bottom of
// the screen, opened and closed by the dialogue service, and the invisible full-screen button
// whose tap finishes the typing or moves on.
namespace platform
{
class GameObject;
}

namespace content
{
namespace hud
{
inline constexpr const char* kDialogueButton = "DialogueCanvas/InvisibleButton";
inline constexpr const char* kDialogueBox = "DialogueCanvas/DialogueBox";
} // namespace hud

/// Builds the dialogue canvas at `sortingOrder` and adds the dialogue service to `services`.
void BuildDialogueBox(platform::GameObject& services, int sortingOrder);
} // namespace content
