#pragma once
// The task list: the typed "Objective" header and one line per running task, made with staged
// delays and completed with the line's own sequence.
#include "core/Singleton.h"

#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/Template.h"

#include <memory>

namespace platform
{
class Typewriter;
}

namespace game
{
class QuestUI;

class QuestUIManager : public Singleton<QuestUIManager>
{
public:
    // --- Editor values ---
    /// Shows the header.
    platform::Ref<platform::Typewriter> objectiveText;
    /// Parent of the lines.
    platform::Ref<platform::Transform> questContainer;
    /// Template of a line.
    std::shared_ptr<const platform::Template<QuestUI>> questUIPrefab;
    /// No line made yet since this component was created (once per gameplay scene load).
    bool _firstTime = true;

    // --- Operations ---
    /// A new line, at least `delay` seconds (plus the header's staging) after the call; empty when
    /// the task list went away meanwhile. [Units: s]
    platform::Task<platform::Ref<QuestUI>> AddQuest(int delay);
    /// Plays the line's completion sequence, which hands `callback` to it, then lets the header
    /// disappear.
    platform::Task<void> RemoveQuest(platform::Ref<QuestUI> questUI, platform::Event<> callback);

    void Start() override;

private:
    /// The header; throws when the editor value is missing (ends the calling task).
    platform::Typewriter& Header() const;
};
} // namespace game
