/*
 * Creates and retires the lines of the task list under a shared header. AddQuest blanks and
 * retypes the header, waits, then instantiates a line and returns it to the task that asked.
 * RemoveQuest lets the line play its completion sequence and then makes the header disappear.
 */
#include "quests/QuestUIManager.h"

#include "quests/QuestUI.h"

#include "platform/runtime/Log.h"
#include "platform/text/Typewriter.h"

#include <stdexcept>

namespace game
{
using namespace platform;

namespace
{
constexpr const char* kHeader = "Objective";
} // namespace

void QuestUIManager::Start()
{
    if (Typewriter* header = objectiveText.Get())
        header->ShowText("");
    else
        Log::Error("QuestUIManager has no objectiveText");
}

Typewriter& QuestUIManager::Header() const
{
    Typewriter* header = objectiveText.Get();
    if (!header) throw std::runtime_error("QuestUIManager has no objectiveText");
    return *header;
}

Task<Ref<QuestUI>> QuestUIManager::AddQuest(int delay)
{
    Ref<QuestUIManager> self(this);
    // With a delay of 2 s, the first line appears after 2.5 + 1.5 + 2 = 6 s and later ones after
    // 2.2 s.
    co_await Delay(_firstTime ? 2500 : 100);
    if (!self) co_return Ref<QuestUI>();
    self->Header().ShowText("");
    co_await Delay(self->_firstTime ? 1500 : 100);
    if (!self) co_return Ref<QuestUI>();
    self->Header().ShowText(kHeader);
    co_await Delay(delay * 1000.0);
    if (!self) co_return Ref<QuestUI>();
    if (!self->questUIPrefab) throw std::runtime_error("QuestUIManager has no questUIPrefab");
    QuestUI& line = Instantiate(*self->questUIPrefab, self->questContainer.Get());
    // Cleared once a line exists, so a request abandoned earlier does not use up the long opening
    // waits.
    self->_firstTime = false;
    co_return Ref<QuestUI>(line);
}

Task<void> QuestUIManager::RemoveQuest(Ref<QuestUI> questUI, Event<> callback)
{
    Ref<QuestUIManager> self(this);
    QuestUI* line = questUI.Get();
    if (!line) co_return;
    // Resumes when the line has requested its own destruction, so the header outlasts the line's
    // text.
    co_await line->CompleteQuestTask(std::move(callback));
    if (!self) co_return;
    self->Header().StartDisappearingText();
}
} // namespace game
