#pragma once
// Drives every active animator in its update mode and applies rigs after the frame's poses.
#include "platform/runtime/Engine.h"

#include <vector>

namespace platform
{
class Animator;
class Rig;

class AnimationSystem final : public EngineSystem
{
public:
    /// Rigs pose bones before the camera and the renderer read them.
    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;
    void OnFixedAnimate(float dt);
    void OnFrameAnimate(float dt);
    void OnPostLateUpdate();

    /// The running engine's system, created on first use.
    static AnimationSystem& Get();

    void Add(Animator& a);
    void Remove(Animator& a);
    void Add(Rig& r);
    void Remove(Rig& r);
    size_t AnimatorCount() const;

private:
    template <class T, class F>
    void Each(std::vector<T*>& list, F&& fn);
    template <class T>
    static void Insert(std::vector<T*>& list, T& item);
    template <class T>
    void Erase(std::vector<T*>& list, T& item);

    // Entries removed while a pass runs are nulled and compacted afterwards.
    std::vector<Animator*> m_animators;
    std::vector<Rig*> m_rigs;
    int m_iterating = 0;
    bool m_holes = false;
};
} // namespace platform
