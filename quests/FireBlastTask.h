#pragma once
// A fire task: fires break out one after another and the task counts the ones put out.
#include "quests/QuestTask.h"

#include <string>
#include <vector>

namespace game
{
class FireBlast;

class FireBlastTask : public QuestTask
{
public:
    // --- Editor values, in order ---
    /// In outbreak order.
    std::vector<platform::Ref<FireBlast>> fire;

    // --- Run-time state ---
    /// Fires still burning or not broken out yet.
    int _numberOfFire = 0;
    int _numberOfFireExtinguish = 0;
    /// The task text without its counter.
    std::string _description;

    /// The first fire breaks out this long after the start, each further one a second later. [Units: s]
    static constexpr float kFirstOutbreak = 2;

    /// Puts the counter ("total/out") into the task text.
    void Init() override;
    /// Shows every fire's marker and schedules the outbreaks.
    void StartTask(game::Quest& quest) override;

private:
    platform::Routine Outbreak(platform::Ref<FireBlast> fire, float delay);
    void FireExtinguished();
    std::string Counter() const;
};
} // namespace game
