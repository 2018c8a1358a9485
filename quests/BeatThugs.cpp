/*
 * Spawns a group of enemies and counts their deaths down to completing the task. StartTask spawns
 * them, the health component of a spawned thug reports its death to ThugDied, and the end of the
 * camera shot releases and readies the group.
 */
#include "quests/BeatThugs.h"

#include "ai/AIController.h"
#include "ai/AIControllerList.h"
#include "combat/CharacterHealth.h"
#include "core/TransformRuntimeSet.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"

namespace game
{
using namespace platform;

void BeatThugs::Init()
{
    QuestTask::Init();
    onCameraFocusEnd.AddListener(this, [this] {
        // The release comes first, so the thugs are no longer held when they are told to get
        // ready.
        AllAIStop(false);
        ReadyforAction();
    });
}

void BeatThugs::StartTask(game::Quest& quest)
{
    QuestTask::StartTask(quest);
    SpawnThugs();
}

void BeatThugs::SpawnThugs()
{
    if (spawnPoints && thugsList)
        for (const Ref<Transform>& point : spawnPoints->Items)
        {
            const Transform* at = point.Get();
            const auto thug = thugsList->Item_GetRandom();
            // A destroyed point or an empty pick spawns nothing and is not counted.
            if (!at || !thug) continue;
            AIController& spawned = Instantiate(*thug, at->Position(), at->Rotation());
            spawned.Waypoints = waypoints;
            thugs.emplace_back(spawned);
        }
    _thugsCount = static_cast<int>(thugs.size());
    for (const Ref<AIController>& thug : thugs)
        if (CharacterHealth* health = thug->GetComponent<CharacterHealth>())
            health->OnDead.AddListener(this, &BeatThugs::ThugDied);
}

void BeatThugs::ThugDied()
{
    --_thugsCount;
    if (_thugsCount <= 0) CompleteTask();
}

void BeatThugs::ReadyforAction()
{
    for (const Ref<AIController>& thug : thugs)
        if (AIController* ai = thug.Get()) ai->ReadyForAction();
}

void BeatThugs::AllAIStop(bool value)
{
    // A static flag, so it reaches AI controllers outside this group too.
    AIController::AllAIStop = value;
}
} // namespace game
