#pragma once
// A quest task that spawns a group of street thugs at its spawn points and completes when every
// one of them is dead. It can hold the whole group while a camera shot introduces the fight, and
// wakes them into their ready pose when the shot ends.
#include "quests/QuestTask.h"

#include <memory>
#include <vector>

namespace game
{
class AIController;
class AIControllerList;
class TransformRuntimeSet;

class BeatThugs : public QuestTask
{
public:
    // --- Editor values ---
    /// One thug spawns at each, in set order.
    std::shared_ptr<TransformRuntimeSet> spawnPoints;
    /// Each spawn picks one of these templates at random.
    std::shared_ptr<AIControllerList> thugsList;
    /// The patrol route every thug gets; empty leaves them without one.
    std::shared_ptr<TransformRuntimeSet> waypoints;

    // --- Run-time state ---
    /// In spawn order.
    std::vector<platform::Ref<AIController>> thugs;
    /// Thugs still alive.
    int _thugsCount = 0;

    void Init() override;
    void StartTask(game::Quest& quest) override;
    /// Every spawned thug into its ready-to-attack pose, in spawn order.
    void ReadyforAction();
    /// Holds (true) or releases every enemy's navigation.
    void AllAIStop(bool value);

private:
    void SpawnThugs();
    void ThugDied();
};
} // namespace game
