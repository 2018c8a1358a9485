/*
 * Fills in the state graph an animator plays: layers hold states, states hold transitions, and
 * transitions hold conditions on named parameters. Adding a layer, state or transition returns a
 * reference to it, and the transition setters return the transition itself, so content can chain
 * the setup. Destinations and condition parameters stay plain strings and are not resolved here.
 * Parameters go through AddParameter, which keeps their list and its hash index in step.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/runtime/Log.h"

#include <algorithm>
#include <bit>

namespace platform
{
AnimatorStateTransition& AnimatorStateTransition::When(std::string parameter, AnimatorConditionMode mode,
                                                       float threshold)
{
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::ExitTime(float normalizedTime)
{
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::FixedDuration(float seconds)
{
    // Shares `duration` with NormalizedDuration, so the later of the two calls decides both the
    // number and its unit.
    hasFixedDuration = true;
    duration = seconds;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::NormalizedDuration(float fraction)
{
    hasFixedDuration = false;
    duration = fraction;
    return *this;
}

AnimatorStateTransition& AnimatorState::AddTransition(std::string destination)
{
    // Transitions live in a vector: the next AddTransition on this state may move them, so finish
    // setting up the returned one first.
    transitions.emplace_back();
    transitions.back().destination = std::move(destination);
    return transitions.back();
}

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName, Motion motion)
{
    // A duplicate is still added after the warning, but StateIndex returns the first match, so
    // lookups by name keep finding the earlier state.
    if (StateIndex(stateName) >= 0) Log::Warning("Animator layer '" + name + "' already has a state '" + stateName + "'");
    m_states.emplace_back(std::move(stateName));
    m_states.back().motion = std::move(motion);
    return m_states.back();
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(std::string destination)
{
    m_anyState.emplace_back();
    m_anyState.back().destination = std::move(destination);
    return m_anyState.back();
}

int AnimatorControllerLayer::StateIndex(std::string_view stateName) const
{
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorControllerLayer::DefaultStateIndex() const
{
    if (m_states.empty()) return -1;
    if (defaultState.empty()) return 0;
    // A default name that matches no state falls back to the first state.
    const int i = StateIndex(defaultState);
    return i >= 0 ? i : 0;
}

void AnimatorController::AddFloat(std::string name, float value)
{
    AddParameter({std::move(name), AnimatorControllerParameterType::Float, value, 0, false});
}

void AnimatorController::AddInt(std::string name, int value)
{
    AddParameter({std::move(name), AnimatorControllerParameterType::Int, 0, value, false});
}

void AnimatorController::AddBool(std::string name, bool value)
{
    AddParameter({std::move(name), AnimatorControllerParameterType::Bool, 0, 0, value});
}

void AnimatorController::AddTrigger(std::string name)
{
    AddParameter({std::move(name), AnimatorControllerParameterType::Trigger, 0, 0, false});
}

void AnimatorController::AddParameter(AnimatorControllerParameter p)
{
    if (ParameterIndex(p.name) >= 0)
    {
        Log::Warning("Animator controller '" + m_name + "' already has a parameter '" + p.name + "'");
        return;
    }
    m_parameters.push_back(std::move(p));
    // At most half full, so probes stay short.
    if (m_parameterSlots.size() < 2 * m_parameters.size())
    {
        // The size stays a power of two because lookups mask the hash instead of dividing. The
        // first parameter allocates 16 slots; the ninth needs 18, so the table grows to 32. A new
        // size changes the mask and with it the home slots, so all parameters are inserted again.
        m_parameterSlots.assign(std::max<size_t>(16, std::bit_ceil(2 * m_parameters.size())), -1);
        for (size_t i = 0; i < m_parameters.size(); ++i) Insert(static_cast<int>(i));
    }
    else
        Insert(static_cast<int>(m_parameters.size() - 1));
}

void AnimatorController::Insert(int parameter)
{
    const size_t mask = m_parameterSlots.size() - 1;
    // Needs at least one empty slot, which the half-full limit in AddParameter provides; otherwise
    // the search would not end.
    size_t i = NameHash(m_parameters[static_cast<size_t>(parameter)].name) & mask;
    while (m_parameterSlots[i] >= 0) i = (i + 1) & mask;
    m_parameterSlots[i] = parameter;
}

int AnimatorController::Probe(std::string_view name, size_t slot) const
{
    const size_t mask = m_parameterSlots.size() - 1;
    // Starts after `slot`, which ParameterIndex has already tested, and wraps at the end: with 16
    // slots, 15 is followed by 0. An empty slot holds -1, which doubles as the "not found" result.
    for (size_t i = (slot + 1) & mask;; i = (i + 1) & mask)
    {
        const int p = m_parameterSlots[i];
        if (p < 0 || SameName(m_parameters[static_cast<size_t>(p)].name, name)) return p;
    }
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name, float weight)
{
    m_layers.emplace_back(std::move(name), weight);
    return m_layers.back();
}
} // namespace platform
