#pragma once
// Clears a bool parameter when the state ends.
#include "platform/animation/StateMachineBehaviour.h"

#include <string>

namespace game
{
class m_AnimatorExitBool : public platform::StateMachineBehaviour
{
public:
    std::string BoolString;

    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
};
} // namespace game
