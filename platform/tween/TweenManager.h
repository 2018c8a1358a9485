#pragma once
// Advances every tween once a frame, after LateUpdate, and controls tweens by id.
#include "platform/runtime/Engine.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform
{
class TweenManager final : public EngineSystem
{
public:
    /// Before the camera brain (which may follow tweened objects) and the drawing systems.
    static TweenManager& Get();
    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;
    void OnPostLateUpdate();

    /// Schedules a new tween; it first advances in the frame after this one.
    void Add(std::shared_ptr<detail::TweenState> tween);
    /// Tweens not killed yet.
    size_t ActiveCount() const;

    // --- Every live tween with the id (tween components included); each returns how many ---
    static int Play(std::string_view id);
    static int Pause(std::string_view id);
    static int Restart(std::string_view id);
    static int Rewind(std::string_view id);
    static int Complete(std::string_view id);
    static int Kill(std::string_view id, bool complete = false);

private:
    template <class Fn>
    static int ForId(std::string_view id, Fn fn);

    std::vector<std::shared_ptr<detail::TweenState>> m_tweens;
};
} // namespace platform
