#pragma once
// Sets a bool parameter to one value on enter, another on every update and a third on exit.
#include "platform/animation/StateMachineBehaviour.h"

#include <string>

namespace game
{
class m_AnimatorSetBool : public platform::StateMachineBehaviour
{
public:
    std::string BoolString = "StickToGround";
    bool BoolEnterValue = false;
    bool BoolUpdate = false;
    bool BoolExitValue = false;

    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
};
} // namespace game
