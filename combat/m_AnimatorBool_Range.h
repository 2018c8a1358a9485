#pragma once
// Holds a bool parameter true inside a window of the state, false outside it and on exit.
#include "core/MinMax.h"

#include "platform/animation/StateMachineBehaviour.h"

#include <string>

namespace game
{
class m_AnimatorBool_Range : public platform::StateMachineBehaviour
{
public:
    std::string BoolName = "UseRootMotion";
    MinMax Range{0, 1};

    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
};
} // namespace game
