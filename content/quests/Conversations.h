#pragma once
// The quests' conversations: who stands at a talk task's site, what they say with which
// gestures and faces, and the cameras of each line.
#include "platform/runtime/Math.h"

#include <string_view>

namespace game
{
class QuestTask;
class TriggerZone;
} // namespace game

namespace content
{
/// Stages the conversation named `conversation` ("Informant", "Crowd", "FireChief") at `task`'s
/// site: its speaker stands there facing `from` (where the hero comes from), entering `zone` puts
/// the hero in front of them and starts it, and its end completes the task. An unknown name
/// throws std::invalid_argument.
void StageConversation(game::QuestTask& task, game::TriggerZone& zone, std::string_view conversation,
                       platform::Vector3 from);
} // namespace content
