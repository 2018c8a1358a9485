#pragma once
// One line of the task list: types its text, ticks itself when the task completes, plays its
// completion animations, takes the quest's next-task callback and destroys itself.
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"

#include <memory>
#include <string>

namespace platform
{
class AudioClip;
class Text;
class Toggle;
class TweenAnimation;
class Typewriter;
} // namespace platform

namespace game
{
class QuestUI : public platform::Component
{
public:
    // --- Editor values ---
    /// The tick box.
    platform::Ref<platform::Toggle> toggle;
    /// Receives the task text.
    platform::Ref<platform::Text> questText;
    /// Shows the task text animated.
    platform::Ref<platform::Typewriter> typewriter;
    /// Tween components on the line's container ("isCompleteDone"), its tick box and the tick
    /// image (both "isComplete").
    platform::Ref<platform::TweenAnimation> questContainer;
    platform::Ref<platform::TweenAnimation> questtoggle;
    platform::Ref<platform::TweenAnimation> questtoggleImage;
    /// Played when the text disappears.
    std::shared_ptr<platform::AudioClip> textDisapearSound;
    /// The callback handed over by the completion sequence.
    platform::Event<> OnQuestComplete;

    // --- Operations ---
    /// Tick box off; types `quest`.
    void Init(const std::string& quest);
    /// Re-types the line (task counters) without touching the tick box.
    void UpdateText(const std::string& quest);
    /// Ticks, lets the text disappear, plays the container's end tween, stores `callback` and
    /// destroys the line (4.45 s to the destroy request, gone 1 s later).
    platform::Task<void> CompleteQuestTask(platform::Event<> callback);
    /// After `delay` seconds calls OnQuestComplete, when set; the line's template triggers it once
    /// the completion sequence has handed the callback over. [Units: s]
    platform::Task<void> OnQuestCompleteInvoke(int delay);
};
} // namespace game
