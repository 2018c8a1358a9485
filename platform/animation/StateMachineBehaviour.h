#pragma once
// Behaviours attached to animator states, and the state description they receive.
#include <string>
#include <string_view>

namespace platform
{
class Animator;

/// A playing state as seen by game code.
struct AnimatorStateInfo
{
    std::string name;
    std::string tag;
    /// Cycles played since the state started; not wrapped (grows past 1 on looping states).
    float normalizedTime = 0;
    /// [Units: s] One cycle of the state's motion at speed 1.
    float length = 0;
    /// State speed times its multiplier parameter.
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
    bool IsTag(std::string_view t) const { return !tag.empty() && tag == t; }
};

/// Base of state behaviours. A controller keeps one prototype per state; every animator running
/// the controller works on its own copy, so run-time fields are per character.
class StateMachineBehaviour
{
public:
    virtual ~StateMachineBehaviour() = default;
    /// The state starts (also as the target of a cross-fade).
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    /// Each animator update while the state is current or the cross-fade target.
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    /// Each animator update, after events, before the root motion reaches the character.
    virtual void OnStateMove(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    /// The state stopped: its fade out ended, or a new cross-fade cut it.
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};
} // namespace platform
