/*
 * Advances registered animators in the phase that matches their update mode, then lets rigs adjust
 * the posed bones. Run maps each engine phase to one pass over a list of raw pointers. Callbacks
 * in a pass may add or remove entries, so removal leaves a null hole while a pass runs, and the
 * outermost pass compacts both lists at its end. Objects must remove themselves before they die.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/animation/Rig.h"
#include "platform/runtime/Time.h"

#include <algorithm>

namespace platform
{
AnimationSystem& AnimationSystem::Get() { return Engine::Get().System<AnimationSystem>(); }

template <class T, class F>
void AnimationSystem::Each(std::vector<T*>& list, F&& fn)
{
    // A depth rather than a flag: a pass started inside another must not compact a list that the
    // outer one is still indexing.
    ++m_iterating;
    // Entries added during the pass wait for the next one.
    const size_t n = list.size();
    // Indexing instead of iterators survives a reallocation when a callback adds an entry.
    for (size_t i = 0; i < n; ++i)
        if (T* t = list[i]) fn(*t);
    --m_iterating;
    if (m_iterating == 0 && m_holes)
    {
        std::erase(m_animators, nullptr);
        std::erase(m_rigs, nullptr);
        m_holes = false;
    }
}

void AnimationSystem::OnFixedAnimate(float dt)
{
    Each(m_animators, [dt](Animator& a) {
        if (a.UpdateMode() == AnimatorUpdateMode::AnimatePhysics) a.Advance(dt);
    });
}

void AnimationSystem::OnFrameAnimate(float dt)
{
    const float unscaled = Time::UnscaledDeltaTime();
    Each(m_animators, [dt, unscaled](Animator& a) {
        switch (a.UpdateMode())
        {
        case AnimatorUpdateMode::Normal: a.Advance(dt); break;
        case AnimatorUpdateMode::UnscaledTime: a.Advance(unscaled); break;
        case AnimatorUpdateMode::AnimatePhysics: break;
        }
    });
}

void AnimationSystem::OnPostLateUpdate()
{
    // Every rig first undoes what it did last frame, so bones that no animator rewrote since
    // (physics-mode animators skip frames) do not collect rotations.
    Each(m_rigs, [](Rig& r) { r.Restore(); });
    // Needs its own pass, so that no rig applies before another has restored.
    Each(m_rigs, [](Rig& r) { r.Apply(); });
}

template <class T>
void AnimationSystem::Insert(std::vector<T*>& list, T& item)
{
    // A second registration is ignored; otherwise the entry would be visited twice per pass.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void AnimationSystem::Erase(std::vector<T*>& list, T& item)
{
    const auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return;
    if (m_iterating > 0)
    {
        *it = nullptr;
        m_holes = true;
    }
    else
        list.erase(it);
}

void AnimationSystem::Add(Animator& a) { Insert(m_animators, a); }
void AnimationSystem::Remove(Animator& a) { Erase(m_animators, a); }
void AnimationSystem::Add(Rig& r) { Insert(m_rigs, r); }
void AnimationSystem::Remove(Rig& r) { Erase(m_rigs, r); }

size_t AnimationSystem::AnimatorCount() const
{
    // Skips holes, so the count is right even in the middle of a pass.
    return static_cast<size_t>(std::count_if(m_animators.begin(), m_animators.end(), [](Animator* a) { return a; }));
}
std::span<const Phase> AnimationSystem::Phases() const
{
    static constexpr Phase kPhases[] = {Phase::PhysicsAnimation, Phase::Animation, Phase::Rigs};
    return kPhases;
}

void AnimationSystem::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::PhysicsAnimation: OnFixedAnimate(Time::DeltaTime()); break;
    case Phase::Animation: OnFrameAnimate(Time::DeltaTime()); break;
    case Phase::Rigs: OnPostLateUpdate(); break;
    default: break;
    }
}
} // namespace platform
