#pragma once
// The gameplay HUD of the user-interface scene: the on-screen controls (with the ground and
// flight sets), the task list, the HUD (markers, hint, pause, coins), the pause, quest-complete
// and quest-failed panels, and the services that run them (UIManager, QuestUIManager).
#include "platform/runtime/Template.h"

#include <memory>

namespace game
{
class FloatingText;
class QuestUI;
} // namespace game

namespace content
{
/// Object paths of the HUD's buttons, for scripted clicks (tests and the autoplay bot).
namespace hud
{
inline constexpr const char* kHintButton = "HUDCanvas/HintButton";
inline constexpr const char* kPauseButton = "HUDCanvas/PauseButton";
inline constexpr const char* kResumeButton = "PanelsCanvas/PausePanel/Window/ResumeButton";
inline constexpr const char* kPauseRestartButton = "PanelsCanvas/PausePanel/Window/RestartButton";
inline constexpr const char* kPauseHomeButton = "PanelsCanvas/PausePanel/Window/HomeButton";
inline constexpr const char* kNextQuestButton = "PanelsCanvas/QuestCompletePanel/Window/NextQuestButton";
inline constexpr const char* kCompleteRestartButton = "PanelsCanvas/QuestCompletePanel/Window/RestartButton";
inline constexpr const char* kCompleteHomeButton = "PanelsCanvas/QuestCompletePanel/Window/HomeButton";
inline constexpr const char* kFailedRestartButton = "PanelsCanvas/QuestFailedPanel/Window/RestartButton";
inline constexpr const char* kFailedHomeButton = "PanelsCanvas/QuestFailedPanel/Window/HomeButton";
} // namespace hud

/// Builds the whole HUD into the scene being built, on-screen controls included (the flight set
/// swaps in on OnFlyMode), so the user-interface scene needs no controls of its own.
void BuildGameplayHud();

/// The task-list line: tick box, typed text, completion tweens; its container tween's end calls
/// OnQuestCompleteInvoke(0), 4.45 s into the completion sequence.
std::shared_ptr<const platform::Template<game::QuestUI>> QuestLineTemplate();
/// The floating damage number.
std::shared_ptr<const platform::Template<game::FloatingText>> DamageTextTemplate();
} // namespace content
