#pragma once
// The animator component: runs a controller on a humanoid skeleton, with cross-fades, state
// behaviours, animation events and root motion.
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanBodyBones.h"
#include "platform/animation/Pose.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class Transform;

enum class AnimatorUpdateMode
{
    /// Once per frame with scaled time.
    Normal,
    /// Once per physics step, before the simulation.
    AnimatePhysics,
    /// Once per frame with unscaled time.
    UnscaledTime
};

class Animator final : public Component
{
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> controller,
                      std::shared_ptr<const Avatar> avatar = Avatar::Humanoid());
    ~Animator() override;

    // --- Assets and skeleton ---
    const std::shared_ptr<AnimatorController>& Controller() const { return m_controller; }
    /// Starts the controller afresh: parameters at their defaults, each layer in its default state.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<const Avatar>& GetAvatar() const { return m_avatar; }
    void SetAvatar(std::shared_ptr<const Avatar> avatar);
    /// Whether an avatar maps humanoid bones (bone lookups work).
    bool IsHuman() const { return m_avatar != nullptr; }
    /// Finds the avatar's bones under this object again and takes their current pose as rest.
    /// Done when the animator wakes, so bones made after that need a Rebind.
    void Rebind();
    /// The bone object, or nullptr when unmapped or missing.
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    // --- Parameters (unknown names log a warning once and read as zero) ---
    void SetFloat(std::string_view name, float value);
    /// Eases toward `value` with a critically damped spring. [Units: s]
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // --- Parameters by id, for callers that touch them every frame ---
    /// The id of a parameter name. An id reaches the parameter of that name on whichever
    /// controller runs (bound when the controller is set); ids of names the controller lacks
    /// behave like those names.
    static constexpr int StringToHash(std::string_view name)
    {
        uint32_t h = 2166136261u; // FNV-1a
        for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return static_cast<int>(h);
    }
    void SetFloat(int id, float value);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(int id) const;
    void SetInteger(int id, int value);
    int GetInteger(int id) const;
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetTrigger(int id);
    void ResetTrigger(int id);

    // --- States (requests take effect at the start of the next update) ---
    /// Cross-fade lasting `normalizedDuration` of the target's length. Layer -1: the first
    /// layer that has the state.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);
    /// Cross-fade lasting `seconds`. [Units: s]
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float fixedTimeOffset = 0);
    /// Switches at once, starting at `normalizedTime`.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    /// The current state; during a cross-fade, the state being left.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The cross-fade target; empty when not in transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view state) const;
    int LayerCount() const { return static_cast<int>(m_layers.size()); }
    float GetLayerWeight(int layer) const;
    /// [Limit: 0-1] The first layer always counts fully.
    void SetLayerWeight(int layer, float weight);

    // --- Playback ---
    float Speed() const { return m_speed; }
    /// Multiplies every state's speed; 0 freezes playback (updates and callbacks still run).
    void SetSpeed(float speed) { m_speed = speed; }
    AnimatorUpdateMode UpdateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }

    // --- Root motion ---
    bool ApplyRootMotion() const { return m_applyRootMotion; }
    /// Moves the object by the root motion, unless a component on it handles OnAnimatorMove.
    void SetApplyRootMotion(bool apply) { m_applyRootMotion = apply; }
    /// World-space root displacement of the last update. [Units: m]
    Vector3 DeltaPosition() const { return m_deltaPosition; }
    /// Root rotation change of the last update.
    Quaternion DeltaRotation() const { return m_deltaRotation; }
    /// DeltaPosition over the last update's time. [Units: m/s]
    Vector3 Velocity() const { return m_lastDeltaTime > 0 ? m_deltaPosition / m_lastDeltaTime : Vector3(0); }

    /// One update of `deltaTime` seconds. The animation system calls it in the update mode.
    void Advance(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue
    {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0; // damped floats
    };
    /// The controller resolved for playing (state and parameter indices in place of names),
    /// shared by every animator that runs the same controller.
    struct Program;
    struct LayerProgram;
    struct StateProgram;
    struct Transition;
    struct StateRun
    {
        int state = -1;
        float normalizedTime = 0;
        float previousNormalizedTime = 0;
        /// Until its first events pass: events at the start time fire too.
        bool justEntered = true;
    };
    struct Request
    {
        int state = -1;
        float duration = 0;   // seconds, or a fraction of the target when !fixed
        bool fixed = true;
        float offset = 0;     // seconds when fixed, else normalised
        bool immediate = false;
    };
    struct Layer
    {
        const AnimatorControllerLayer* asset = nullptr;
        const LayerProgram* program = nullptr;
        float weight = 1;
        bool started = false;
        bool inTransition = false;
        bool frozenSource = false;
        bool hasRequest = false;
        StateRun current;
        StateRun next;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        Request request;
        Pose pose;    // this layer's pose from the last update
        Pose source;  // the blended pose a cut cross-fade resumes from
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours; // per state
    };
    enum class Phase
    {
        Enter,
        Update,
        Move,
        Exit
    };

    // Parameters
    static ParameterValue DefaultValue(const AnimatorControllerParameter& p);
    int ParameterIndex(std::string_view name) const;
    ParameterValue* Param(std::string_view name, AnimatorControllerParameterType type);
    const ParameterValue* Param(std::string_view name, AnimatorControllerParameterType type) const;
    ParameterValue* Param(int id, AnimatorControllerParameterType type);
    const ParameterValue* Param(int id, AnimatorControllerParameterType type) const;
    /// An id the controller's bound ids do not answer: by the name it stands for, if any.
    const ParameterValue* UnboundParam(int id, AnimatorControllerParameterType type) const;
    void WarnParameter(std::string_view name) const;
    float ParamFloat(int index) const;

    // State machine
    void Build();
    std::shared_ptr<const Program> Compile() const;
    int FloatParameter(const std::string& name, const std::string& state) const;
    bool Resolve(std::string_view state, int layer, const char* caller, int& layerOut, int& stateOut) const;
    void Queue(int layer, const Request& r);
    bool StartOfUpdate(int layerIndex);
    void StartFade(int layerIndex, int state, float durationSeconds, float normalizedOffset, bool force);
    bool TransitionReady(const Layer& layer, const Transition& t) const;
    void ConsumeTriggers(const Transition& t);
    const AnimatorState& StateOf(const Layer& layer, const StateRun& run) const;
    float MotionLength(const Layer& layer, int state) const;
    float StateSpeed(const Layer& layer, int state) const;
    AnimatorStateInfo Info(const Layer& layer, const StateRun& run) const;
    bool Notify(int layerIndex, const StateRun& run, Phase phase);
    float FadeWeight(const Layer& layer) const;

    // Motion
    /// Child weights of the state's blend tree at the current parameter values.
    const std::vector<float>& TreeWeights(const Layer& layer, int state) const;
    void SampleRun(const Layer& layer, const StateRun& run, Pose& out);
    bool FireEvents(const Layer& layer, const StateRun& run);
    void RunRootDelta(const Layer& layer, const StateRun& run, Vector3& position, float& yaw);
    void WritePose();
    /// The bones, nullptr for the unmapped and the destroyed.
    const std::array<Transform*, kHumanBoneCount>& Bones() const;
    /// Hands the root motion to the components that take it; false when one destroyed this.
    bool MoveOwners(bool& handled);
    /// Drops the blend tree weights kept for this animator (its trees may go with its controller).
    void ForgetTreeWeights() const;

    // What an update and a parameter access read comes first, together; the rest of the
    // object is rarely touched.
    std::shared_ptr<AnimatorController> m_controller;
    std::shared_ptr<const Program> m_program;
    std::vector<Layer> m_layers;
    // Grows when the shared controller gains parameters after this animator started.
    mutable std::vector<ParameterValue> m_params;
    float m_speed = 1;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
    bool m_applyRootMotion = false;
    bool m_updating = false;
    // A controller set from inside an update (by a behaviour or event) waits for its end.
    bool m_hasDeferredController = false;
    float m_lastDeltaTime = 0;
    Vector3 m_deltaPosition{0};
    Quaternion m_deltaRotation{1, 0, 0, 0};

    // The component that takes the root motion, as found when the object's components last
    // changed (ComponentChanges; 0 before the first look). With several, each update asks all.
    Component* m_mover = nullptr;
    bool m_severalMovers = false;
    uint64_t m_moversFoundAt = 0;

    struct DueEvent
    {
        double at;
        const AnimationEvent* event;
    };
    std::vector<DueEvent> m_due;

    // Skeleton. Rest rotations are read only for the bones whose rest is not the identity
    // (mostly none). Every update writes every bone: through plain pointers, which are checked
    // against the handles again only after some object ended (the handles' checks would read
    // a slot-table entry for each bone).
    mutable std::array<Transform*, kHumanBoneCount> m_boneTransforms{};
    mutable uint64_t m_bonesCheckedAt = 0; // Object::Destructions() when last checked
    uint32_t m_turnedAtRest = 0;           // BoneBit of the bones with a rest rotation
    bool m_bound = false;
    std::array<Ref<Transform>, kHumanBoneCount> m_bones;
    std::array<Quaternion, kHumanBoneCount> m_restRotations;
    Vector3 m_restHipsPosition{0};

    std::shared_ptr<const Avatar> m_avatar;
    std::shared_ptr<AnimatorController> m_deferredController;
    mutable std::set<std::string, std::less<>> m_warned;
};
} // namespace platform
