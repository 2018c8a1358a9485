/*
 * Turns an action name into a cross-fade on the animator cached by Start, one random sound and an
 * event, for each matching entry of the list.
 */
#include "player/CharacterAction.h"

#include "flow/AudioManager.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/Random.h"

namespace game
{
using namespace platform;

namespace
{
constexpr float kCrossFade = 0.1f;
} // namespace

void CharacterAction::Start() { _animator = GetComponent<Animator>(); }

void CharacterAction::SetAnimation(std::string_view animationName)
{
    if (Animator* animator = _animator.Get()) animator->CrossFade(animationName, kCrossFade);
}

void CharacterAction::DoAction(std::string_view actionName)
{
    // Indexed: an action's event may change the list.
    for (size_t i = 0; i < actions.size(); ++i)
    {
        if (actions[i].action != actionName) continue;
        SetAnimation(actionName);
        // This reference is last used before Invoke, because an event that changes the list could
        // leave it dangling. An empty list skips the random pick, which needs at least one index.
        const auto& clips = actions[i].audioClips;
        if (!clips.empty())
            if (AudioManager* audio = AudioManager::Instance())
                audio->PlayOnShot(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))], 1);
        actions[i].onAction.Invoke();
    }
}
} // namespace game
