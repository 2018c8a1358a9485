/*
 * Controls one task line from typing its text to destroying itself. Init and UpdateText write the
 * text. CompleteQuestTask runs the closing animations on fixed waits and stores the callback, and
 * OnQuestCompleteInvoke later runs it, which is how the quest learns that it may go on.
 */
#include "quests/QuestUI.h"

#include "flow/AudioManager.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/text/Typewriter.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <stdexcept>
#include <string>

namespace game
{
using namespace platform;

namespace
{
// A line template without one of its parts is a configuration error.
template <class T> T& Part(const Ref<T>& part, const char* field)
{
    // The field name goes into the exception, so the message tells which reference of the template
    // is empty.
    T* p = part.Get();
    if (!p) throw std::runtime_error(std::string("QuestUI has no ") + field);
    return *p;
}
} // namespace

void QuestUI::Init(const std::string& quest)
{
    Part(toggle, "toggle").SetIsOn(false);
    Part(typewriter, "typewriter").ShowText(quest);
    Part(questText, "questText").text = quest;
}

void QuestUI::UpdateText(const std::string& quest)
{
    // A missing typewriter is logged here, whereas Init throws for it.
    if (Typewriter* t = typewriter.Get())
        t->ShowText(quest);
    else
        Log::Error("QuestUI has no typewriter");
}

Task<void> QuestUI::CompleteQuestTask(Event<> callback)
{
    Ref<QuestUI> self(this);
    // The waits add up: tick at 0.75 s, text leaving at 1.95 s, container tween at 3.45 s, destroy
    // request at 4.45 s. The line can vanish during any of them, so self is tested before members
    // are used again.
    co_await Delay(750);
    if (!self) co_return;
    Part(self->toggle, "toggle").SetIsOn(true);
    Part(self->questtoggleImage, "questtoggleImage").RestartById("isComplete");

    co_await Delay(1200);
    if (!self) co_return;
    Part(self->typewriter, "typewriter").StartDisappearingText();
    // The sound is decoration: without the audio service the line still completes.
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayOnShot(self->textDisapearSound, 0.25f);
    else
        Log::Error("QuestUI: no AudioManager for the disappearing sound");
    Part(self->questtoggle, "questtoggle").RestartById("isComplete");

    co_await Delay(1500);
    if (!self) co_return;
    Part(self->questContainer, "questContainer").RestartById("isCompleteDone");
    // Stored, not called: OnQuestCompleteInvoke runs it.
    self->OnQuestComplete = std::move(callback);

    co_await Delay(1000);
    if (!self) co_return;
    Destroy(&self->gameObject(), 1);
}

Task<void> QuestUI::OnQuestCompleteInvoke(int delay)
{
    Ref<QuestUI> self(this);
    // The line may be gone when the wait ends; its callback must still run.
    Event<> callback = OnQuestComplete;
    co_await Delay(delay * 1000.0);
    // A line that still exists may have received its callback during the wait, so the current
    // value replaces the copy taken before it.
    if (self) callback = self->OnQuestComplete;
    callback.Invoke();
}
} // namespace game
