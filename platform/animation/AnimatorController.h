#pragma once
// Shared asset: parameters, layers, states, transitions. Built once by content; animators
// keep their own run-time copy of everything that changes while playing.
#include "platform/animation/BlendTree.h"
#include "platform/animation/StateMachineBehaviour.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
enum class AnimatorControllerParameterType
{
    Float,
    Int,
    Bool,
    /// A bool that stays set until a transition consumes it (or ResetTrigger).
    Trigger
};

struct AnimatorControllerParameter
{
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode
{
    /// Bool or trigger is set.
    If,
    IfNot,
    /// Float or int above the threshold.
    Greater,
    Less,
    /// Int equal to the threshold.
    Equals,
    NotEqual
};

struct AnimatorCondition
{
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateTransition
{
    std::string destination;
    /// All must hold.
    std::vector<AnimatorCondition> conditions;
    /// Also wait until the source state's normalised time reaches `exitTime` (each cycle when
    /// the source loops and exitTime < 1).
    bool hasExitTime = false;
    float exitTime = 1;
    /// Seconds when `hasFixedDuration`, else a fraction of the destination's length.
    float duration = 0.1f;
    bool hasFixedDuration = true;
    /// Normalised start time of the destination.
    float offset = 0;
    /// Any-state transitions only: may restart the state that is already playing.
    bool canTransitionToSelf = false;

    AnimatorStateTransition& When(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                                  float threshold = 0);
    AnimatorStateTransition& ExitTime(float normalizedTime);
    AnimatorStateTransition& FixedDuration(float seconds);
    AnimatorStateTransition& NormalizedDuration(float fraction);
};

class AnimatorState
{
public:
    explicit AnimatorState(std::string name) : name(std::move(name)) {}

    std::string name;
    std::string tag;
    Motion motion;
    /// Playback speed of the state.
    float speed = 1;
    /// Float parameter multiplying `speed`; empty for none.
    std::string speedParameter;
    std::vector<AnimatorStateTransition> transitions;

    AnimatorStateTransition& AddTransition(std::string destination);
    bool Loop() const { return motion.Loop(); }

    /// Attaches a behaviour; returns the prototype so content can set its fields.
    template <class T, class... A>
    T& AddBehaviour(A&&... args)
    {
        auto proto = std::make_shared<T>(std::forward<A>(args)...);
        T& ref = *proto;
        m_behaviours.push_back({proto, [](const StateMachineBehaviour& p) -> std::unique_ptr<StateMachineBehaviour> {
                                    return std::make_unique<T>(static_cast<const T&>(p));
                                }});
        return ref;
    }
    size_t BehaviourCount() const { return m_behaviours.size(); }
    /// A fresh copy of behaviour `i` for one animator.
    std::unique_ptr<StateMachineBehaviour> CloneBehaviour(size_t i) const
    {
        return m_behaviours[i].clone(*m_behaviours[i].prototype);
    }

private:
    struct BehaviourSlot
    {
        std::shared_ptr<StateMachineBehaviour> prototype;
        std::function<std::unique_ptr<StateMachineBehaviour>(const StateMachineBehaviour&)> clone;
    };
    std::vector<BehaviourSlot> m_behaviours;
};

class AnimatorControllerLayer
{
public:
    explicit AnimatorControllerLayer(std::string name, float weight) : name(std::move(name)), defaultWeight(weight) {}

    std::string name;
    /// Weight of layers above the first (the first always counts fully). [Limit: 0-1]
    float defaultWeight = 1;
    /// Bones this layer may override (BoneBit); layers above the first override only the
    /// bones their motion keys.
    uint32_t boneMask = kAllBonesMask;
    /// Entered when the animator starts; empty means the first state added.
    std::string defaultState;

    /// Adds a state; references stay valid as more states are added.
    AnimatorState& AddState(std::string name, Motion motion = {});
    /// Transition evaluated from whichever state plays, before the state's own.
    AnimatorStateTransition& AddAnyStateTransition(std::string destination);

    const std::deque<AnimatorState>& States() const { return m_states; }
    std::deque<AnimatorState>& States() { return m_states; }
    const std::vector<AnimatorStateTransition>& AnyStateTransitions() const { return m_anyState; }
    /// Index of the state named `name`, or -1.
    int StateIndex(std::string_view name) const;
    /// Index of the default state, or -1 for a layer without states.
    int DefaultStateIndex() const;

private:
    std::deque<AnimatorState> m_states;
    std::vector<AnimatorStateTransition> m_anyState;
};

class AnimatorController
{
public:
    explicit AnimatorController(std::string name = {}) : m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }

    // --- Parameters ---
    void AddFloat(std::string name, float value = 0);
    void AddInt(std::string name, int value = 0);
    void AddBool(std::string name, bool value = false);
    void AddTrigger(std::string name);
    void AddParameter(AnimatorControllerParameter p);
    const std::vector<AnimatorControllerParameter>& Parameters() const { return m_parameters; }
    /// Index of the parameter named `name`, or -1.
    int ParameterIndex(std::string_view name) const
    {
        // Game code asks every frame for every character: the first slot almost always answers.
        if (m_parameterSlots.empty()) return -1;
        const size_t slot = NameHash(name) & (m_parameterSlots.size() - 1);
        const int p = m_parameterSlots[slot];
        if (p < 0 || SameName(m_parameters[static_cast<size_t>(p)].name, name)) return p;
        return Probe(name, slot);
    }

    // --- Layers ---
    AnimatorControllerLayer& AddLayer(std::string name, float weight = 1);
    const std::deque<AnimatorControllerLayer>& Layers() const { return m_layers; }
    std::deque<AnimatorControllerLayer>& Layers() { return m_layers; }

private:
    // Length and three letters tell a controller's few names apart; probing settles the rest.
    static size_t NameHash(std::string_view name)
    {
        if (name.empty()) return 0;
        const auto letter = [&](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(name[i])); };
        const uint64_t key =
            name.size() | letter(0) << 8 | letter(name.size() / 2) << 16 | letter(name.size() - 1) << 24;
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32);
    }
    template <class T>
    static T Load(const char* p)
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // Names are short: compared a word at a time (first and last words, overlapping) rather
    // than through a library call.
    static bool SameName(const std::string& a, std::string_view b)
    {
        const size_t n = b.size();
        if (a.size() != n) return false;
        const char *x = a.data(), *y = b.data();
        if (n >= 8 && n <= 16)
            return Load<uint64_t>(x) == Load<uint64_t>(y) && Load<uint64_t>(x + n - 8) == Load<uint64_t>(y + n - 8);
        if (n >= 4 && n < 8)
            return Load<uint32_t>(x) == Load<uint32_t>(y) && Load<uint32_t>(x + n - 4) == Load<uint32_t>(y + n - 4);
        return std::memcmp(x, y, n) == 0;
    }
    /// ParameterIndex past a first slot taken by another name.
    int Probe(std::string_view name, size_t slot) const;
    void Insert(int parameter);

    std::string m_name;
    std::vector<AnimatorControllerParameter> m_parameters;
    // Open-addressed index of m_parameters by name (-1: empty): animators look names up every
    // frame for every character.
    std::vector<int> m_parameterSlots;
    std::deque<AnimatorControllerLayer> m_layers;
};
} // namespace platform
