#pragma once
// Lets dialogues play named gestures and expressions on a speaking character, with a sound and
// an editor-bound event each.
#include "player/CharacterActionData.h"

#include "platform/runtime/Component.h"

#include <string_view>
#include <vector>

namespace platform
{
class Animator;
}

namespace game
{
class CharacterAction : public platform::Component
{
public:
    // --- Editor values ---
    std::vector<CharacterActionData> actions;

    // --- Operations ---
    /// Cross-fades the character to the state `animationName` (0.1 of the target).
    void SetAnimation(std::string_view animationName);
    /// Runs every entry named `actionName`, in order: its state, one of its sounds, its event.
    void DoAction(std::string_view actionName);

    void Start() override;

private:
    platform::Ref<platform::Animator> _animator;
};
} // namespace game
