#pragma once
// Small characters for animator tests: a hips-spine-head skeleton, a journal-writing state
// behaviour and an owner component that hears events and root motion.
#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::test
{
using Journal = std::shared_ptr<std::vector<std::string>>;
inline Journal NewJournal() { return std::make_shared<std::vector<std::string>>(); }

/// Writes "<label>.<phase>" for every state callback.
class RecordingBehaviour : public StateMachineBehaviour
{
public:
    RecordingBehaviour(Journal j, std::string label) : journal(std::move(j)), label(std::move(label)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { journal->push_back(label + ".enter"); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { journal->push_back(label + ".update"); }
    void OnStateMove(Animator&, const AnimatorStateInfo&, int) override { journal->push_back(label + ".move"); }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { journal->push_back(label + ".exit"); }
    Journal journal;
    std::string label;
};

/// Hears the "Ev" animation event and, when `handles`, takes the root motion (and moves by it
/// when `applies`).
class Owner : public Component
{
public:
    explicit Owner(Journal j, bool handles = true) : journal(std::move(j)), handles(handles)
    {
        RegisterMessage("Ev", [this](std::string_view arg) { journal->push_back("event:" + std::string(arg)); });
    }
    bool HandlesAnimatorMove() const override { return handles; }
    void OnAnimatorMove() override
    {
        ++moves;
        if (logMoves) journal->push_back("OnAnimatorMove");
        const Animator& a = *GetComponent<Animator>();
        travelled += glm::length(a.DeltaPosition());
        if (applies)
        {
            transform().SetPositionAndRotation(transform().Position() + a.DeltaPosition(),
                                               transform().Rotation() * a.DeltaRotation());
        }
    }
    Journal journal;
    bool handles;
    bool applies = false;
    bool logMoves = true;
    int moves = 0;
    float travelled = 0;
};

inline std::shared_ptr<AnimationClip> Clip(std::string name, float length = 1, bool loop = true)
{
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

/// A clip that holds the spine at `spineDegrees` about X.
inline std::shared_ptr<AnimationClip> SpinePose(std::string name, float spineDegrees, float length = 1, bool loop = true)
{
    auto c = Clip(std::move(name), length, loop);
    c->Key(HumanBodyBones::Spine, 0, Vector3(spineDegrees, 0, 0));
    return c;
}

/// Root "Character" with Hips > Spine > Head, and an animator running `controller`.
inline Animator& MakeCharacter(std::shared_ptr<AnimatorController> controller, const std::string& name = "Character")
{
    auto& root = GameObject::Create(name);
    auto& hips = GameObject::Create("Hips", root.transform());
    hips.transform().SetLocalPosition({0, 1, 0});
    auto& spine = GameObject::Create("Spine", hips.transform());
    spine.transform().SetLocalPosition({0, 0.3f, 0});
    auto& head = GameObject::Create("Head", spine.transform());
    head.transform().SetLocalPosition({0, 0.4f, 0});
    return root.AddComponent<Animator>(std::move(controller));
}

/// The spine's pitch in degrees, in (-180, 180].
inline float SpinePitch(const Animator& a)
{
    float x = a.GetBoneTransform(HumanBodyBones::Spine)->LocalEulerAngles().x;
    return x > 180 ? x - 360 : x;
}
} // namespace platform::test
