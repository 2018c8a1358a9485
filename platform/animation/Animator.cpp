/*
 * Plays a controller's layered state machines on a humanoid skeleton. Build compiles the
 * controller into an index-based program, shared between animators when equal, and gives this
 * animator its own parameters, layers and cloned behaviours. Advance then runs a fixed sequence
 * per update: start fades, move times, call behaviours, send events, write the pose, compute root
 * motion and finish fades. Play and cross-fade calls merely queue a request for such a pass. User
 * callbacks can destroy the animator or swap its controller, so steps that call out return false
 * once it is gone, and a new controller waits until the update ends.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

namespace platform
{
using ParamType = AnimatorControllerParameterType;

// A transition with its names resolved to indices. A destination of -1 marks one that could not be
// resolved, and TransitionReady refuses it. Equality includes the source pointer, so programs with
// transitions match only if they were compiled from the same asset objects.
struct Animator::Transition
{
    const AnimatorStateTransition* source;
    int destination;
    uint32_t firstCondition, conditionCount;
    bool operator==(const Transition&) const = default;
};

// Per-state data as plain indices: the transitions are a slice of Program::transitions, and the
// parameter fields index m_params directly, so playback needs no name lookups.
struct Animator::StateProgram
{
    uint32_t firstTransition = 0, transitionCount = 0;
    int speedParameter = -1;    // -1: none
    int treeX = -1, treeY = -1; // blend tree parameters, -1: none
    bool hasBehaviours = false;
    bool operator==(const StateProgram&) const = default;
};

struct Animator::LayerProgram
{
    std::vector<StateProgram> states;
    uint32_t firstAny = 0, anyCount = 0;
    bool operator==(const LayerProgram&) const = default;
};

// Compile's result, immutable once made because several animators may point at it. Values that
// differ between animators, such as parameters and state times, must stay out of it.
struct Animator::Program
{
    struct Condition
    {
        AnimatorConditionMode mode;
        int parameter;
        ParamType type;
        float threshold;
        bool operator==(const Condition&) const = default;
    };
    struct Binding
    {
        int id = 0;
        int parameter = -1; // -1: empty slot
        ParamType type = ParamType::Float;
        bool operator==(const Binding&) const = default;
    };
    std::vector<LayerProgram> layers;
    std::vector<Transition> transitions;
    std::vector<Condition> conditions;
    // Parameter ids, open-addressed (a power of two in size, never full).
    std::vector<Binding> ids;
    bool operator==(const Program&) const = default;

    // The mask replaces a modulo and is valid only while slots is a power of two; with 8 slots the
    // result lies in 0 to 7.
    static size_t Home(int id, size_t slots)
    {
        return static_cast<size_t>((static_cast<uint32_t>(id) * 0x9E3779B1u) >> 16) & (slots - 1);
    }
    // Linear probing: the walk wraps at the end of the table and stops at the id or at the first
    // empty slot. It terminates only because Compile leaves at least one slot empty.
    const Binding* Bound(int id) const
    {
        for (size_t s = Home(id, ids.size());; s = (s + 1) & (ids.size() - 1))
        {
            const Binding& b = ids[s];
            if (b.parameter < 0) return nullptr;
            if (b.id == id) return &b;
        }
    }

    std::span<const Transition> Of(const StateProgram& s) const
    {
        return {transitions.data() + s.firstTransition, s.transitionCount};
    }
    std::span<const Transition> AnyOf(const LayerProgram& l) const
    {
        return {transitions.data() + l.firstAny, l.anyCount};
    }
    std::span<const Condition> Of(const Transition& t) const
    {
        return {conditions.data() + t.firstCondition, t.conditionCount};
    }
};

namespace
{
constexpr Quaternion kUnturned(1, 0, 0, 0);

/// Exactly (1, 0, 0, 0), zero signs included.
bool IsExactIdentity(const Quaternion& q) { return std::memcmp(&q, &kUnturned, sizeof q) == 0; }

/// Scratch poses of one update, shared by every animator: a crowd's updates then reuse the
/// same few cache lines. Main thread only, and no callback runs while they are in use.
struct Scratch
{
    Pose child, fadeTarget, result;
    // One update asks a tree for its weights several times (length, pose, events, root
    // motion) at unchanged parameters; the last answers for two trees (a cross-fade's both
    // ends) are kept, each for the animator that asked.
    struct TreeWeights
    {
        // Compared by address and not dereferenced. ForgetTreeWeights must clear it when the
        // animator dies or rebuilds, or another animator or tree at a reused address could match
        // stale weights.
        const Animator* owner = nullptr;
        const BlendTree* tree = nullptr;
        // Comparing bits keeps the match exact: a NaN equals itself here, while 0 and -0 count as
        // different.
        uint32_t x = 0, y = 0; // parameter bits
        std::vector<float> weights;
    };
    std::array<TreeWeights, 2> treeWeights;
    size_t nextTreeWeights = 0;
};
Scratch& SharedScratch()
{
    // Never destroyed: animators held by static templates go after it at exit.
    static Scratch* const s = new Scratch;
    return *s;
}
} // namespace

Animator::Animator(std::shared_ptr<AnimatorController> controller, std::shared_ptr<const Avatar> avatar)
    : m_avatar(std::move(avatar))
{
    SetController(std::move(controller));
}

Animator::~Animator()
{
    ForgetTreeWeights();
    // Animators can outlive the engine at exit. The system is looked up with a null test, not
    // through AnimationSystem::Get, which would create one just to remove an entry from it.
    if (Engine::Exists())
        if (auto* s = Engine::Get().FindSystem<AnimationSystem>()) s->Remove(*this);
}

// --- Lifecycle ---

void Animator::Awake() { Rebind(); }

void Animator::OnEnable() { AnimationSystem::Get().Add(*this); }

void Animator::OnDisable()
{
    if (auto* s = Engine::Get().FindSystem<AnimationSystem>()) s->Remove(*this);
}

// --- Assets and skeleton ---

void Animator::SetController(std::shared_ptr<AnimatorController> controller)
{
    // Build clears m_layers, and Advance holds references into it across callbacks. A controller
    // set during an update is therefore parked, the last one set winning, and Advance installs it
    // at its end.
    if (m_updating)
    {
        m_deferredController = std::move(controller);
        m_hasDeferredController = true;
        return;
    }
    m_controller = std::move(controller);
    Build();
}

void Animator::SetAvatar(std::shared_ptr<const Avatar> avatar)
{
    m_avatar = std::move(avatar);
    Rebind();
}

// Finds the avatar's bones by name below this object and takes their current local rotations, and
// the hips position, as the rest pose. The skeleton should stand in its rest pose at this moment,
// because WritePose applies animation on top of what is recorded here. Names that are empty or not
// found leave a null entry, which is skipped later, and m_bound turns true with the first bone
// found.
void Animator::Rebind()
{
    m_bound = false;
    m_turnedAtRest = 0;
    for (auto& b : m_bones) b.Reset();
    m_boneTransforms.fill(nullptr);
    m_bonesCheckedAt = Object::Destructions();
    if (!m_avatar) return;
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        const std::string& name = m_avatar->BoneName(static_cast<HumanBodyBones>(i));
        if (name.empty()) continue;
        Transform* found = nullptr;
        // The animator's own object does not count as a bone, even if it carries the bone's name.
        gameObject().Visit(true, [&](const GameObject& g) {
            if (g.Name() == name && &g != &gameObject()) found = &g.transform();
            return found == nullptr;
        });
        if (!found) continue;
        m_bones[i].Reset(found);
        m_boneTransforms[i] = found;
        m_restRotations[i] = found->LocalRotation();
        // One bit per bone, so bone 3 sets the value 8. A clear bit lets WritePose use the
        // constant identity instead of reading the stored rotation.
        if (!IsExactIdentity(m_restRotations[i])) m_turnedAtRest |= 1u << i;
        if (i == BoneIndex(HumanBodyBones::Hips)) m_restHipsPosition = found->LocalPosition();
        m_bound = true;
    }
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const
{
    // LastBone is an end marker and not a valid index into the array.
    if (bone == HumanBodyBones::LastBone) return nullptr;
    return Bones()[BoneIndex(bone)];
}

const std::array<Transform*, kHumanBoneCount>& Animator::Bones() const
{
    // The raw pointers spare the per-bone reference lookup on ordinary frames. Once Object reports
    // destructions since the stamp, they are all read again from m_bones, so a destroyed bone is
    // not written through an old pointer.
    if (Object::EndedSince(m_bonesCheckedAt))
        for (int i = 0; i < kHumanBoneCount; ++i) m_boneTransforms[i] = m_bones[i].Get();
    return m_boneTransforms;
}

// --- Parameters ---

Animator::ParameterValue Animator::DefaultValue(const AnimatorControllerParameter& p)
{
    // Only Bool takes defaultBool. A trigger starts unset even if its asset has that flag, as
    // otherwise it could start a transition nobody asked for.
    return {p.defaultFloat, p.defaultInt, p.type == ParamType::Bool && p.defaultBool, 0};
}

void Animator::WarnParameter(std::string_view name) const
{
    // Looked up before inserting: a bad name asked for every frame costs no allocation.
    if (m_warned.contains(name)) return;
    m_warned.emplace(name);
    Log::Warning("Animator on '" + gameObject().Name() + "': parameter '" + std::string(name) +
                 "' does not exist or has another type");
}

int Animator::ParameterIndex(std::string_view name) const
{
    if (!m_controller) return -1;
    const int i = m_controller->ParameterIndex(name);
    // Parameters added to the controller after this animator started begin at their defaults.
    if (i >= 0 && static_cast<size_t>(i) >= m_params.size())
    {
        // Appends just the tail that is lacking: with 3 values here and 5 parameters in the
        // controller, two defaults are added and the first three keep their values. The vector may
        // reallocate, so a pointer returned by Param is valid only until the next lookup.
        const auto& params = m_controller->Parameters();
        while (m_params.size() < params.size()) m_params.push_back(DefaultValue(params[m_params.size()]));
    }
    return i;
}

// The fast path for ids: one probe of the compiled table, then a direct index into m_params. A
// type mismatch does not fail here but falls through to the slower search, which also does the
// warning.
const Animator::ParameterValue* Animator::Param(int id, ParamType type) const
{
    if (m_program)
        if (const Program::Binding* b = m_program->Bound(id); b && b->type == type)
            return &m_params[static_cast<size_t>(b->parameter)];
    return UnboundParam(id, type);
}

// The cast is sound because this overload runs on a non-const animator; it lets both versions
// share one lookup.
Animator::ParameterValue* Animator::Param(int id, ParamType type)
{
    return const_cast<ParameterValue*>(std::as_const(*this).Param(id, type));
}

const Animator::ParameterValue* Animator::UnboundParam(int id, ParamType type) const
{
    // Added to the controller after this animator started, asked for with another type, or
    // sharing its id with an earlier parameter: answered (and warned about) as by name.
    if (m_controller)
        for (const AnimatorControllerParameter& p : m_controller->Parameters())
            if (StringToHash(p.name) == id) return Param(p.name, type);
    // An id has no name to print, so the warning shows a label such as #42. The same label is the
    // key that limits it to one warning.
    std::string label(1, '#');
    label += std::to_string(id);
    WarnParameter(label);
    return nullptr;
}

const Animator::ParameterValue* Animator::Param(std::string_view name, ParamType type) const
{
    const int i = ParameterIndex(name);
    // The index test comes first, so the parameter list is not read at -1, including when there is
    // no controller at all.
    if (i < 0 || m_controller->Parameters()[static_cast<size_t>(i)].type != type)
    {
        WarnParameter(name);
        return nullptr;
    }
    return &m_params[static_cast<size_t>(i)];
}

Animator::ParameterValue* Animator::Param(std::string_view name, ParamType type)
{
    return const_cast<ParameterValue*>(std::as_const(*this).Param(name, type));
}

// An index of -1, for an absent or wrongly typed parameter, reads as 0. Blend trees with one axis
// rely on this for y.
float Animator::ParamFloat(int index) const { return index >= 0 ? m_params[index].f : 0.0f; }

namespace
{
template <class P>
void Assign(P* p, float value)
{
    // A null pointer means the lookup failed and has already warned, so the call does nothing.
    // Clearing the velocity keeps a later damped call from starting with the speed of an earlier
    // one.
    if (!p) return;
    p->f = value;
    p->velocity = 0;
}

template <class P>
void Damp(P* p, float value, float dampTime, float deltaTime)
{
    // Each call moves the value a single step, with the velocity kept in the parameter between
    // calls, so the caller repeats it every frame until the target is reached. A damp time of 0 or
    // less jumps straight to the value.
    if (!p) return;
    if (dampTime <= 0)
        Assign(p, value);
    else
        p->f = math::SmoothDamp(p->f, value, p->velocity, dampTime, deltaTime);
}
} // namespace

void Animator::SetFloat(std::string_view name, float value) { Assign(Param(name, ParamType::Float), value); }
void Animator::SetFloat(int id, float value) { Assign(Param(id, ParamType::Float), value); }

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime)
{
    Damp(Param(name, ParamType::Float), value, dampTime, deltaTime);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime)
{
    Damp(Param(id, ParamType::Float), value, dampTime, deltaTime);
}

// Returns 0 for a missing or wrongly typed parameter, which cannot be told apart from a real 0
// except by the warning.
float Animator::GetFloat(std::string_view name) const
{
    const auto* p = Param(name, ParamType::Float);
    return p ? p->f : 0.0f;
}
float Animator::GetFloat(int id) const
{
    const auto* p = Param(id, ParamType::Float);
    return p ? p->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value)
{
    if (auto* p = Param(name, ParamType::Int)) p->i = value;
}
void Animator::SetInteger(int id, int value)
{
    if (auto* p = Param(id, ParamType::Int)) p->i = value;
}

int Animator::GetInteger(std::string_view name) const
{
    const auto* p = Param(name, ParamType::Int);
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) const
{
    const auto* p = Param(id, ParamType::Int);
    return p ? p->i : 0;
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (auto* p = Param(name, ParamType::Bool)) p->b = value;
}
void Animator::SetBool(int id, bool value)
{
    if (auto* p = Param(id, ParamType::Bool)) p->b = value;
}

bool Animator::GetBool(std::string_view name) const
{
    const auto* p = Param(name, ParamType::Bool);
    return p && p->b;
}
bool Animator::GetBool(int id) const
{
    const auto* p = Param(id, ParamType::Bool);
    return p && p->b;
}

// The trigger stays set until a transition that tests it is taken, ResetTrigger clears it, or the
// controller is rebuilt. Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name)
{
    if (auto* p = Param(name, ParamType::Trigger)) p->b = true;
}
void Animator::SetTrigger(int id)
{
    if (auto* p = Param(id, ParamType::Trigger)) p->b = true;
}

void Animator::ResetTrigger(std::string_view name)
{
    if (auto* p = Param(name, ParamType::Trigger)) p->b = false;
}
void Animator::ResetTrigger(int id)
{
    if (auto* p = Param(id, ParamType::Trigger)) p->b = false;
}

// --- Building the run-time copy of a controller ---

int Animator::FloatParameter(const std::string& name, const std::string& state) const
{
    // Failure is logged and answered with -1, which leaves the state playable: StateSpeed then
    // multiplies by 1, and a blend tree axis reads 0.
    const int i = m_controller->ParameterIndex(name);
    if (i >= 0 && m_controller->Parameters()[i].type == ParamType::Float) return i;
    Log::Error("Animator controller '" + m_controller->Name() + "': state '" + state + "' needs a float parameter '" +
               name + "'");
    return -1;
}

// Flattens the controller into consecutive arrays with all names resolved. Problems are logged
// here once per build and neutralised in the data, so the per-frame code needs no error paths. The
// result may be an existing program that compares equal.
std::shared_ptr<const Animator::Program> Animator::Compile() const
{
    Program program;
    const auto resolve = [&](const AnimatorControllerLayer& layer, const AnimatorStateTransition& t) {
        // The condition slice starts at the present end of the shared array, so this transition's
        // conditions must be appended below without a gap.
        Transition r{&t, layer.StateIndex(t.destination), static_cast<uint32_t>(program.conditions.size()),
                     static_cast<uint32_t>(t.conditions.size())};
        if (r.destination < 0)
            Log::Error("Animator controller '" + m_controller->Name() + "': transition to unknown state '" +
                       t.destination + "' on layer '" + layer.name + "'");
        for (const AnimatorCondition& c : t.conditions)
        {
            const int p = m_controller->ParameterIndex(c.parameter);
            if (p < 0)
            {
                Log::Error("Animator controller '" + m_controller->Name() + "': transition to '" + t.destination +
                           "' tests unknown parameter '" + c.parameter + "'");
                // Disables the whole transition, which keeps TransitionReady from indexing
                // m_params with -1. The condition is still stored, because conditionCount was
                // already set from the asset.
                r.destination = -1;
            }
            program.conditions.push_back(
                {c.mode, p, p >= 0 ? m_controller->Parameters()[static_cast<size_t>(p)].type : ParamType::Float,
                 c.threshold});
        }
        program.transitions.push_back(r);
    };
    const auto& parameters = m_controller->Parameters();
    // More than twice as many slots as parameters keeps probes short and leaves empty slots to end
    // them. Three parameters give bit_ceil(7) = 8 slots; none give a single slot that stays empty.
    program.ids.resize(std::bit_ceil(2 * parameters.size() + 1));
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const int id = StringToHash(parameters[i].name);
        size_t s = Program::Home(id, program.ids.size());
        while (program.ids[s].parameter >= 0 && program.ids[s].id != id) s = (s + 1) & (program.ids.size() - 1);
        // The probe stops at an occupied slot only when the ids are equal. The earlier parameter
        // keeps the slot, and the later one is still reachable by name.
        if (program.ids[s].parameter >= 0)
        {
            Log::Error("Animator controller '" + m_controller->Name() + "': parameters '" +
                       parameters[static_cast<size_t>(program.ids[s].parameter)].name + "' and '" + parameters[i].name +
                       "' share an id; by id only the first is reached");
            continue;
        }
        program.ids[s] = {id, static_cast<int>(i), parameters[i].type};
    }
    for (const AnimatorControllerLayer& asset : m_controller->Layers())
    {
        LayerProgram& l = program.layers.emplace_back();
        for (const AnimatorState& s : asset.States())
        {
            StateProgram& sp = l.states.emplace_back();
            // Start and count bracket what resolve appends. If 5 transitions exist and this state
            // adds 2, its slice starts at 5 with count 2.
            sp.firstTransition = static_cast<uint32_t>(program.transitions.size());
            for (const auto& t : s.transitions) resolve(asset, t);
            sp.transitionCount = static_cast<uint32_t>(program.transitions.size()) - sp.firstTransition;
            sp.speedParameter = s.speedParameter.empty() ? -1 : FloatParameter(s.speedParameter, s.name);
            if (const BlendTree* tree = s.motion.Tree())
            {
                sp.treeX = FloatParameter(tree->ParameterX(), s.name);
                // An empty y name is a normal one-axis tree and logs nothing; only a name that
                // fails to resolve does.
                if (!tree->ParameterY().empty()) sp.treeY = FloatParameter(tree->ParameterY(), s.name);
            }
            sp.hasBehaviours = s.BehaviourCount() > 0;
        }
        // The any-state slice can start only after all states of the layer have appended theirs,
        // since each slice must be contiguous.
        l.firstAny = static_cast<uint32_t>(program.transitions.size());
        for (const auto& t : asset.AnyStateTransitions()) resolve(asset, t);
        l.anyCount = static_cast<uint32_t>(program.transitions.size()) - l.firstAny;
    }

    // Animators of one controller share one copy; a controller changed since gets its own.
    static std::vector<std::weak_ptr<const Program>> shared;
    // The list holds weak references, so a program is freed with its last animator, and its dead
    // entry is dropped here at the next compile.
    std::erase_if(shared, [](const std::weak_ptr<const Program>& w) { return w.expired(); });
    for (const std::weak_ptr<const Program>& w : shared)
        if (std::shared_ptr<const Program> p = w.lock(); *p == program) return p;
    auto made = std::make_shared<const Program>(std::move(program));
    shared.push_back(made);
    return made;
}

// Resets everything that depends on the controller. Parameters return to their defaults and each
// layer to its default state, so values set earlier are lost. The order matters: layers keep
// pointers into both the controller and m_program, so the program must be stored before they are
// made.
void Animator::Build()
{
    m_params.clear();
    m_layers.clear();
    m_program.reset();
    ForgetTreeWeights();
    m_deltaPosition = Vector3(0);
    m_deltaRotation = math::Identity();
    if (!m_controller) return;
    for (const auto& p : m_controller->Parameters()) m_params.push_back(DefaultValue(p));
    m_program = Compile();
    size_t layerIndex = 0;
    for (const AnimatorControllerLayer& asset : m_controller->Layers())
    {
        Layer& l = m_layers.emplace_back();
        l.asset = &asset;
        l.program = &m_program->layers[layerIndex++];
        // The first layer carries full weight whatever its asset says, as it is the base the
        // others blend over. For the others a default of 1.5 becomes 1.
        l.weight = m_layers.size() == 1 ? 1.0f : math::Clamp01(asset.defaultWeight);
        l.current.state = asset.DefaultStateIndex();
        for (const AnimatorState& s : asset.States())
        {
            // One list per state, at the same index as in the asset. The behaviours are clones, so
            // data they keep is not shared with other animators.
            auto& list = l.behaviours.emplace_back();
            for (size_t i = 0; i < s.BehaviourCount(); ++i) list.push_back(s.CloneBehaviour(i));
        }
    }
}

// --- State queries ---

const AnimatorState& Animator::StateOf(const Layer& layer, const StateRun& run) const
{
    return layer.asset->States()[static_cast<size_t>(run.state)];
}

// Returns the tree's child weights at the current parameters, reusing one of two cached answers if
// possible. The reference points into scratch memory shared by all animators, so use it before
// anything else asks for weights and never across a callback. The state must have a tree, as it is
// used unchecked.
const std::vector<float>& Animator::TreeWeights(const Layer& layer, int state) const
{
    const BlendTree* tree = layer.asset->States()[static_cast<size_t>(state)].motion.Tree();
    const StateProgram& sp = layer.program->states[static_cast<size_t>(state)];
    const float x = ParamFloat(sp.treeX), y = ParamFloat(sp.treeY);
    const uint32_t bx = std::bit_cast<uint32_t>(x), by = std::bit_cast<uint32_t>(y);
    Scratch& scratch = SharedScratch();
    for (const Scratch::TreeWeights& m : scratch.treeWeights)
        if (m.owner == this && m.tree == tree && m.x == bx && m.y == by) return m.weights;
    Scratch::TreeWeights& m = scratch.treeWeights[scratch.nextTreeWeights];
    // Slots are overwritten in turn. With two of them, the current and next state of a fade keep
    // their answers side by side.
    scratch.nextTreeWeights = (scratch.nextTreeWeights + 1) % scratch.treeWeights.size();
    m.owner = this;
    m.tree = tree;
    m.x = bx;
    m.y = by;
    m.weights.resize(tree->Children().size());
    tree->ComputeWeights(x, y, m.weights);
    return m.weights;
}

void Animator::ForgetTreeWeights() const
{
    // Clearing the owner alone is enough to prevent a match, and the weight buffer stays allocated
    // for the next user.
    for (Scratch::TreeWeights& m : SharedScratch().treeWeights)
        if (m.owner == this) m.owner = nullptr;
}

// Seconds that one normalized cycle of the state takes, at speed 1. For a tree it is the weighted
// mean of its children: 1.2 s at weight 0.25 and 0.8 s at 0.75 give 0.3 + 0.6 = 0.9 s. Callers
// divide by the result, so a tree that yields 0 falls through to one second.
float Animator::MotionLength(const Layer& layer, int stateIndex) const
{
    const AnimatorState& state = layer.asset->States()[static_cast<size_t>(stateIndex)];
    if (const AnimationClip* c = state.motion.Clip()) return c->Length();
    if (const BlendTree* t = state.motion.Tree())
    {
        const std::vector<float>& weights = TreeWeights(layer, stateIndex);
        float len = 0;
        // The floor of 0.001 keeps a child's time scale of 0 or less from dividing by zero or
        // giving a negative length.
        for (size_t i = 0; i < weights.size(); ++i)
            if (const auto& child = t->Children()[i]; child.clip)
                len += weights[i] * child.clip->Length() / std::max(child.timeScale, 1e-3f);
        if (len > 0) return len;
    }
    // An empty state lasts one second, so exit times still work on it.
    return 1.0f;
}

float Animator::StateSpeed(const Layer& layer, int state) const
{
    const int sp = layer.program->states[static_cast<size_t>(state)].speedParameter;
    // The state's own speed times its parameter: 1.5 with a parameter of 0.5 gives 0.75. The
    // animator-wide m_speed is not part of it, because Advance has already put that into dt.
    return layer.asset->States()[static_cast<size_t>(state)].speed * (sp >= 0 ? m_params[sp].f : 1.0f);
}

AnimatorStateInfo Animator::Info(const Layer& layer, const StateRun& run) const
{
    AnimatorStateInfo info;
    // A layer without a state has index -1, which must not reach the state lists; callers get a
    // default-made info.
    if (run.state < 0) return info;
    const AnimatorState& s = StateOf(layer, run);
    info.name = s.name;
    info.tag = s.tag;
    info.normalizedTime = run.normalizedTime;
    info.length = MotionLength(layer, run.state);
    info.speed = StateSpeed(layer, run.state);
    info.loop = s.Loop();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    if (layer < 0 || layer >= LayerCount()) return {};
    return Info(m_layers[layer], m_layers[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const
{
    // The next run keeps its old content after a fade ends, so it may be reported only while
    // inTransition is set.
    if (layer < 0 || layer >= LayerCount() || !m_layers[layer].inTransition) return {};
    return Info(m_layers[layer], m_layers[layer].next);
}

bool Animator::IsInTransition(int layer) const
{
    return layer >= 0 && layer < LayerCount() && m_layers[layer].inTransition;
}

bool Animator::HasState(int layer, std::string_view state) const
{
    return layer >= 0 && layer < LayerCount() && m_layers[layer].asset->StateIndex(state) >= 0;
}

float Animator::GetLayerWeight(int layer) const
{
    return layer >= 0 && layer < LayerCount() ? m_layers[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    // Layer 0 is refused along with out-of-range indices, so the base layer keeps the weight of 1
    // that Build gave it.
    if (layer > 0 && layer < LayerCount()) m_layers[layer].weight = math::Clamp01(weight);
}

// --- Requests ---

bool Animator::Resolve(std::string_view state, int layer, const char* caller, int& layerOut, int& stateOut) const
{
    // A negative layer searches all layers from the first and takes the first match. If two layers
    // both have a state of that name, the lower one gets the request.
    if (layer < 0)
    {
        for (int i = 0; i < LayerCount(); ++i)
            if (int s = m_layers[i].asset->StateIndex(state); s >= 0)
            {
                layerOut = i;
                stateOut = s;
                return true;
            }
    }
    else if (layer < LayerCount())
    {
        if (int s = m_layers[layer].asset->StateIndex(state); s >= 0)
        {
            layerOut = layer;
            stateOut = s;
            return true;
        }
    }
    // Caller, layer and state form the key, such as Play:-1:Jump, so each distinct failing call
    // warns once. The output arguments are left unset on failure and must not be read.
    const std::string key = std::string(caller) + ":" + std::to_string(layer) + ":" + std::string(state);
    if (m_warned.insert(key).second)
        Log::Warning("Animator on '" + gameObject().Name() + "': " + caller + " found no state '" + std::string(state) +
                     "'" + (layer >= 0 ? " on layer " + std::to_string(layer) : std::string{}));
    return false;
}

void Animator::Queue(int layer, const Request& r)
{
    // There is one slot per layer: a second request before the layer's next start step replaces
    // the first. Nothing changes until StartOfUpdate picks it up, so state queries right after a
    // call still show the old state.
    Layer& l = m_layers[layer];
    l.hasRequest = true;
    l.request = r;
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTimeOffset)
{
    int li, si;
    if (Resolve(state, layer, "CrossFade", li, si))
        Queue(li, {si, std::max(normalizedDuration, 0.0f), false, normalizedTimeOffset, false});
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float fixedTimeOffset)
{
    int li, si;
    if (Resolve(state, layer, "CrossFadeInFixedTime", li, si))
        Queue(li, {si, std::max(seconds, 0.0f), true, fixedTimeOffset, false});
}

void Animator::Play(std::string_view state, int layer, float normalizedTime)
{
    int li, si;
    // Runs through the same path as a fade, with zero duration. The last flag marks it immediate,
    // which lets it restart a state that is already being faded to.
    if (Resolve(state, layer, "Play", li, si)) Queue(li, {si, 0, false, normalizedTime, true});
}

// --- The update ---

bool Animator::Notify(int layerIndex, const StateRun& run, Phase phase)
{
    // Calls one phase's callback on the behaviours of a run's state. False means a callback
    // destroyed this animator; the caller must then return without touching any member.
    Layer& l = m_layers[layerIndex];
    // Read from the shared program, so states without behaviours cost no look at this animator's lists.
    if (!l.program->states[static_cast<size_t>(run.state)].hasBehaviours) return true;
    auto& list = l.behaviours[static_cast<size_t>(run.state)];
    if (list.empty()) return true;
    // Taken once before the loop, so all behaviours of the state see the same values even if one
    // of them changes a parameter.
    const AnimatorStateInfo info = Info(l, run);
    Ref<Animator> self(this);
    for (auto& b : list)
    {
        switch (phase)
        {
        case Phase::Enter: b->OnStateEnter(*this, info, layerIndex); break;
        case Phase::Update: b->OnStateUpdate(*this, info, layerIndex); break;
        case Phase::Move: b->OnStateMove(*this, info, layerIndex); break;
        case Phase::Exit: b->OnStateExit(*this, info, layerIndex); break;
        }
        // Must be tested before the loop advances, since the list being walked belongs to the
        // animator.
        if (!self) return false;
    }
    return true;
}

// True if the transition may start now: it is resolved, its exit time was passed and all its
// conditions hold. A transition with neither exit time nor conditions is ready at once. It runs
// before times move, so the exit test looks at the span covered by the previous update.
bool Animator::TransitionReady(const Layer& layer, const Transition& t) const
{
    if (t.destination < 0) return false;
    if (t.source->hasExitTime)
    {
        const StateRun& r = layer.current;
        const float e = t.source->exitTime;
        // For a loop with e = 0.25 going from 1.9 to 2.3, the floors of 1.65 and 2.05 are 1 and 2,
        // so the exit point was passed. With e of 1 or more a loop qualifies only in the one
        // update that crosses it: 2.5 means halfway through the third cycle. A state that does not
        // loop qualifies from e onwards.
        if (StateOf(layer, r).Loop() && e < 1)
        {
            // Every cycle passes the exit point once.
            if (std::floor(r.normalizedTime - e) <= std::floor(r.previousNormalizedTime - e)) return false;
        }
        else if (StateOf(layer, r).Loop() ? !(r.previousNormalizedTime < e && r.normalizedTime >= e)
                                          : r.normalizedTime < e)
            return false;
    }
    for (const Program::Condition& c : m_program->Of(t))
    {
        // The index cannot be -1 here, because Compile gave transitions with unknown parameters a
        // negative destination and those returned above.
        const ParameterValue& p = m_params[static_cast<size_t>(c.parameter)];
        // Integers are compared as floats, since the threshold is stored as one; whole numbers are
        // exact up to 16777216.
        const float v = c.type == ParamType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode)
        {
        case AnimatorConditionMode::If: ok = p.b; break;
        case AnimatorConditionMode::IfNot: ok = !p.b; break;
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
        case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const Transition& t)
{
    // Clears the triggers of the transition being taken and of no other, so a trigger tested by a
    // candidate that was not ready stays set for later.
    for (const Program::Condition& c : m_program->Of(t))
        if (c.type == ParamType::Trigger) m_params[static_cast<size_t>(c.parameter)].b = false;
}

// Begins a fade from whatever the layer shows now to the given state, and calls Enter on the
// target. With force, a fade to the same target restarts instead of being ignored. Callers must
// check that the animator still exists, as the callbacks here may destroy it.
void Animator::StartFade(int layerIndex, int state, float durationSeconds, float normalizedOffset, bool force)
{
    Layer& l = m_layers[layerIndex];
    if (l.inTransition)
    {
        // Fading to the same target again changes nothing.
        if (!force && l.next.state == state) return;
        // Any other target cuts the running fade: it resumes from the pose it had reached, the
        // state that was being left stops, and the old target becomes the state being left.
        l.source = l.pose;
        l.frozenSource = true;
        // Copied because the next line overwrites it. The swap comes before Exit is called, so
        // behaviours that query the layer already see the new current state.
        const StateRun cut = l.current;
        l.current = l.next;
        l.inTransition = false;
        if (!Notify(layerIndex, cut, Phase::Exit)) return;
    }
    else
        l.frozenSource = false;
    // Both times start at the offset, so the first update covers no time before it. The last value
    // marks the run as just entered, which lets an event exactly at the offset fire.
    l.next = StateRun{state, normalizedOffset, normalizedOffset, true};
    l.inTransition = true;
    l.fadeElapsed = 0;
    l.fadeDuration = durationSeconds;
    Notify(layerIndex, l.next, Phase::Enter);
}

// Decides whether a layer starts a fade this update, and starts at most one. A queued request
// comes first, then any-state transitions, then those of the current state, each in stored order
// with the first ready one winning. A running fade can be cut by a request but not by an automatic
// transition.
bool Animator::StartOfUpdate(int layerIndex)
{
    Ref<Animator> self(this);
    Layer& l = m_layers[layerIndex];
    if (l.current.state < 0) return true;
    if (!l.started)
    {
        l.started = true;
        if (!Notify(layerIndex, l.current, Phase::Enter)) return false;
    }
    if (l.hasRequest)
    {
        // Cleared and copied before StartFade, so a request queued by an Enter or Exit callback is
        // kept for the next update instead of being wiped.
        l.hasRequest = false;
        const Request r = l.request;
        const float length = MotionLength(l, r.state);
        // Relative durations and fixed offsets are converted with the target's length. For a
        // target of 2 s, a relative duration of 0.25 lasts 0.5 s, and a fixed offset of 0.5 s
        // starts at normalized 0.25.
        const float seconds = r.immediate ? 0.0f : r.fixed ? r.duration : r.duration * length;
        const float offset = r.fixed ? r.offset / length : r.offset;
        StartFade(layerIndex, r.state, seconds, offset, r.immediate);
        return static_cast<bool>(self);
    }
    if (l.inTransition) return true;
    const auto take = [&](const Transition& t) {
        // Triggers are consumed before the callbacks run, so one that a behaviour sets again on
        // Enter survives.
        ConsumeTriggers(t);
        const AnimatorStateTransition& src = *t.source;
        const float length = MotionLength(l, t.destination);
        StartFade(layerIndex, t.destination, src.hasFixedDuration ? src.duration : src.duration * length, src.offset,
                  false);
    };
    // The program outlives this loop: a controller set by a behaviour waits for the update's end.
    for (const Transition& t : m_program->AnyOf(*l.program))
        if ((t.source->canTransitionToSelf || t.destination != l.current.state) && TransitionReady(l, t))
        {
            take(t);
            return static_cast<bool>(self);
        }
    for (const Transition& t : m_program->Of(l.program->states[static_cast<size_t>(l.current.state)]))
        if (TransitionReady(l, t))
        {
            take(t);
            return static_cast<bool>(self);
        }
    return true;
}

float Animator::FadeWeight(const Layer& layer) const
{
    if (!layer.inTransition) return 0;
    // Share of the target: 0.1 s into a 0.4 s fade gives 0.25. A fade without duration counts as
    // complete, which also avoids dividing by zero.
    return layer.fadeDuration > 0 ? math::Clamp01(layer.fadeElapsed / layer.fadeDuration) : 1.0f;
}

void Animator::SampleRun(const Layer& layer, const StateRun& run, Pose& out)
{
    const AnimatorState& s = StateOf(layer, run);
    if (const AnimationClip* c = s.motion.Clip())
    {
        // Normalized time grows beyond 1 and ClipTime brings it back: 1.75 on a looping 2 s clip
        // is 3.5 s, sampled at 1.5 s.
        c->Sample(c->ClipTime(run.normalizedTime * c->Length()), out);
        return;
    }
    const BlendTree* t = s.motion.Tree();
    if (!t)
    {
        out.SetRest();
        return;
    }
    const std::vector<float>& weights = TreeWeights(layer, run.state);
    out.ClearForSum();
    for (size_t i = 0; i < weights.size(); ++i)
    {
        const AnimationClip* c = t->Children()[i].clip.get();
        if (weights[i] <= 0 || !c) continue;
        Pose& child = SharedScratch().child;
        // All children are sampled at the same fraction of their own length, so walk and run
        // cycles of different duration stay in step. A child's time scale affects the blended
        // length and not this position.
        c->Sample(c->ClipTime(run.normalizedTime * c->Length()), child);
        out.Accumulate(child, weights[i]);
    }
    // Must come after the last Accumulate, as the sum is not a usable pose before.
    out.Normalize();
}

bool Animator::FireEvents(const Layer& layer, const StateRun& run)
{
    const AnimatorState& s = StateOf(layer, run);
    const AnimationClip* clip = s.motion.Clip();
    if (const BlendTree* t = s.motion.Tree())
    {
        // Only the leading child speaks, so blended walk and run clips do not both step.
        const std::vector<float>& weights = TreeWeights(layer, run.state);
        const auto best = std::max_element(weights.begin(), weights.end());
        if (best != weights.end()) clip = t->Children()[static_cast<size_t>(best - weights.begin())].clip.get();
    }
    if (!clip || clip->Events().empty()) return true;
    // Double precision keeps event times distinct after many loops, when the unwrapped time has
    // grown large.
    const double len = clip->Length();
    const double from = run.previousNormalizedTime * len, to = run.normalizedTime * len;
    // Nothing fires while time stands still or runs backwards, except on a just-entered run, where
    // an event exactly at the start time is still due.
    if (to < from || (to == from && !run.justEntered)) return true;

    // Each event fires at most once per update, at its first occurrence inside (from, to]
    // (or [from, to] on the state's first update).
    m_due.clear();
    for (const AnimationEvent& e : clip->Events())
    {
        double at = e.time;
        // Moves a looping event to its first occurrence at or after from. With length 1, event 0.2
        // and a span from 1.9 to 2.3, ceil(1.7) = 2 puts it at 2.2, which is due.
        if (clip->Loop() && at < from) at += std::ceil((from - at) / len) * len;
        // An event exactly at from already fired in the previous update, so a loop moves it one
        // cycle on and a single-shot clip drops it.
        if (at < from || (at == from && !run.justEntered))
        {
            if (!clip->Loop()) continue;
            at += len;
        }
        if (at <= to) m_due.push_back({at, &e});
    }
    // Wrapping can reverse the clip's order: for a 1 s loop from 0.8 to 1.3, events at 0.2 and 0.9
    // land on 1.2 and 0.9. The stable sort keeps events at equal times in clip order.
    std::stable_sort(m_due.begin(), m_due.end(), [](const DueEvent& a, const DueEvent& b) { return a.at < b.at; });
    Ref<Animator> self(this);
    for (const DueEvent& d : m_due)
    {
        gameObject().SendMessage(d.event->functionName, d.event->stringParameter);
        // The receiver may have destroyed this animator, and with it m_due, so the loop has to end
        // here.
        if (!self) return false;
    }
    return true;
}

void Animator::RunRootDelta(const Layer& layer, const StateRun& run, Vector3& position, float& yaw)
{
    position = Vector3(0);
    yaw = 0;
    const AnimatorState& s = StateOf(layer, run);
    const auto add = [&](const AnimationClip& c, float weight) {
        Vector3 p;
        float y;
        // Times are passed unwrapped, because RootDelta counts the whole loops between them;
        // wrapped times would lose the motion at the seam.
        c.RootDelta(run.previousNormalizedTime * c.Length(), run.normalizedTime * c.Length(), p, y);
        position += p * weight;
        yaw += y * weight;
    };
    if (const AnimationClip* c = s.motion.Clip())
        add(*c, 1);
    else if (const BlendTree* t = s.motion.Tree())
    {
        const std::vector<float>& weights = TreeWeights(layer, run.state);
        for (size_t i = 0; i < weights.size(); ++i)
            if (const AnimationClip* c = t->Children()[i].clip.get(); c && weights[i] > 0) add(*c, weights[i]);
    }
}

// Samples every layer that has a state, stacks the layers over the first and writes the result to
// the bones relative to their rest pose. Layers of weight 0 are sampled too, since StartFade may
// freeze a layer's last pose as the source of a new fade.
void Animator::WritePose()
{
    Scratch& scratch = SharedScratch();
    for (Layer& l : m_layers)
    {
        if (l.current.state < 0) continue;
        if (l.inTransition && l.frozenSource)
            l.pose = l.source;
        else
            SampleRun(l, l.current, l.pose);
        if (l.inTransition)
        {
            SampleRun(l, l.next, scratch.fadeTarget);
            l.pose.BlendToward(scratch.fadeTarget, FadeWeight(l));
        }
    }
    // Without a base pose there is nothing to blend over, so the bones are left as they are.
    if (m_layers.empty() || m_layers[0].current.state < 0) return;
    // Layers above the first that add nothing leave the first layer's pose as it is.
    const Pose* result = &m_layers[0].pose;
    for (size_t i = 1; i < m_layers.size(); ++i)
    {
        const Layer& l = m_layers[i];
        if (l.current.state < 0 || l.weight <= 0) continue;
        if (result != &scratch.result)
        {
            // The copy is made only when a higher layer contributes. Blending straight into the
            // first layer's pose would leak that layer into the pose StartFade may freeze later.
            scratch.result = *result;
            result = &scratch.result;
        }
        // A bone is blended only if the pose keys it and the layer allows it: masks 0110 and 0011
        // leave 0010. The other bones keep what the lower layers gave them.
        scratch.result.BlendToward(l.pose, l.weight, l.pose.mask & l.asset->boneMask);
    }
    const std::array<Transform*, kHumanBoneCount>& bones = Bones();
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (Transform* bone = bones[i])
        {
            // The same product as with a stored identity, so the written values are unchanged.
            const Quaternion& rest = m_turnedAtRest & (1u << i) ? m_restRotations[i] : kUnturned;
            // Clip rotations are relative to rest, so the rest rotation must be the left factor.
            bone->SetLocalRotation(rest * result->rotations[i]);
        }
    if (Transform* hips = bones[BoneIndex(HumanBodyBones::Hips)])
        hips->SetLocalPosition(m_restHipsPosition + result->hipsOffset);
}

// Offers the root motion to components on the same object that handle it. handled becomes true if
// at least one was called, and the return value is false if a callback destroyed the animator.
bool Animator::MoveOwners(bool& handled)
{
    GameObject& owner = gameObject();
    // Components are freed only after their object counts the change, so a mover found since
    // the last change is alive.
    if (m_moversFoundAt != owner.ComponentChanges())
    {
        m_moversFoundAt = owner.ComponentChanges();
        m_mover = nullptr;
        m_severalMovers = false;
        for (size_t i = 0; i < owner.ComponentCount(); ++i)
            if (Component& c = owner.ComponentAt(i); c.HandlesAnimatorMove())
            {
                if (m_mover)
                    m_severalMovers = true;
                else
                    m_mover = &c;
            }
    }
    Ref<Animator> self(this);
    if (!m_severalMovers)
    {
        // A disabled mover counts as none: handled stays false, and Advance may apply the motion
        // itself.
        if (!m_mover || !m_mover->IsActiveAndEnabled()) return true;
        handled = true;
        m_mover->OnAnimatorMove();
        return static_cast<bool>(self);
    }
    // Count and component are read afresh on each step, because a callback may add or remove
    // components.
    for (size_t i = 0; i < owner.ComponentCount(); ++i)
    {
        Component& c = owner.ComponentAt(i);
        if (!c.IsActiveAndEnabled() || !c.HandlesAnimatorMove()) continue;
        handled = true;
        c.OnAnimatorMove();
        if (!self) return false;
    }
    return true;
}

// One update of the whole animator. Phases run over all layers in turn, so callbacks of one layer
// see the others at the same stage. Each early return after a callback means the animator no
// longer exists, which is why m_updating is not reset on those paths.
void Animator::Advance(float deltaTime)
{
    if (!m_controller || m_layers.empty()) return;
    Ref<Animator> self(this);
    m_updating = true;
    const float dt = deltaTime * m_speed;
    // Keeps the time as passed in, without the m_speed factor that dt carries.
    m_lastDeltaTime = deltaTime;

    // Requested and automatic fades start (enter of the target).
    for (int i = 0; i < LayerCount(); ++i)
        if (!StartOfUpdate(i)) return;

    // Times move on.
    for (Layer& l : m_layers)
    {
        if (l.current.state < 0) continue;
        for (StateRun* r : {&l.current, &l.next})
        {
            if (r == &l.next && !l.inTransition) continue;
            r->previousNormalizedTime = r->normalizedTime;
            // Seconds become a fraction of the state's cycle: dt 0.1 at speed 2 on a 0.8 s motion
            // adds 0.25.
            r->normalizedTime += dt * StateSpeed(l, r->state) / MotionLength(l, r->state);
        }
        // Fades follow the animator's speed but not the speed of either state, so a slow state
        // does not stretch its fade.
        if (l.inTransition) l.fadeElapsed += dt;
    }

    // Update of the current, then the next state.
    for (int i = 0; i < LayerCount(); ++i)
    {
        Layer& l = m_layers[i];
        if (l.current.state < 0) continue;
        if (!Notify(i, l.current, Phase::Update)) return;
        if (l.inTransition && !Notify(i, l.next, Phase::Update)) return;
    }

    // Animation events that this update passed.
    for (Layer& l : m_layers)
    {
        if (l.current.state < 0) continue;
        if (!FireEvents(l, l.current)) return;
        // Cleared only after the events were collected, as FireEvents uses the flag to include the
        // exact start time.
        l.current.justEntered = false;
        if (l.inTransition)
        {
            if (!FireEvents(l, l.next)) return;
            l.next.justEntered = false;
        }
    }

    if (m_bound) WritePose();

    // Root motion of the first layer, blended like its pose.
    m_deltaPosition = Vector3(0);
    m_deltaRotation = math::Identity();
    if (Layer& base = m_layers[0]; base.current.state >= 0)
    {
        Vector3 p;
        float yaw;
        RunRootDelta(base, base.current, p, yaw);
        if (base.inTransition)
        {
            const float w = FadeWeight(base);
            Vector3 pn;
            float yn;
            RunRootDelta(base, base.next, pn, yn);
            // Weighted like the pose so feet and root stay matched: steps of 0.1 and 0.3 at w =
            // 0.25 give 0.15.
            p = p * (1 - w) + pn * w;
            yaw = yaw * (1 - w) + yn * w;
        }
        // Clips store displacement in character space; this turns it by the object's current
        // heading before anyone reads it. The turn itself stays a local rotation.
        m_deltaPosition = transform().Rotation() * p;
        m_deltaRotation = math::AngleAxis(yaw, math::Up());
    }

    // Move of the current, then the next state.
    for (int i = 0; i < LayerCount(); ++i)
    {
        Layer& l = m_layers[i];
        if (l.current.state < 0) continue;
        if (!Notify(i, l.current, Phase::Move)) return;
        if (l.inTransition && !Notify(i, l.next, Phase::Move)) return;
    }

    // The owner takes the root motion, or the animator applies it.
    bool handled = false;
    if (!MoveOwners(handled)) return;
    if (!handled && m_applyRootMotion)
    {
        Transform& t = transform();
        // The turn is multiplied on the right because it is relative to the object, while the
        // displacement is already in world space.
        t.SetPositionAndRotation(t.Position() + m_deltaPosition, t.Rotation() * m_deltaRotation);
    }

    // States whose fade ended stop.
    for (int i = 0; i < LayerCount(); ++i)
    {
        Layer& l = m_layers[i];
        // A fade of zero duration, as made by Play, passes this test in the same update that
        // started it.
        if (!l.inTransition || l.fadeElapsed < l.fadeDuration) continue;
        const StateRun left = l.current;
        // Promoted before Exit is called, so behaviours that query the layer find the new state as
        // current and no transition running.
        l.current = l.next;
        l.inTransition = false;
        l.frozenSource = false;
        if (!Notify(i, left, Phase::Exit)) return;
    }

    // Must be cleared before SetController below, which would otherwise park the controller again.
    m_updating = false;
    // A separate flag is needed because null is a valid controller to switch to, meaning none.
    if (m_hasDeferredController)
    {
        m_hasDeferredController = false;
        SetController(std::move(m_deferredController));
    }
}
} // namespace platform
