/*
 * Keeps a shared list of tweens and advances it once per frame in the Tweens phase. New tweens are
 * added at the end and wait a frame, and dead ones are erased only after the pass. The static
 * by-id calls work on a copy of the list, so callbacks can change the original meanwhile.
 */
#include "platform/tween/TweenManager.h"

#include "platform/runtime/Time.h"

#include <algorithm>

namespace platform
{
TweenManager& TweenManager::Get() { return Engine::Get().System<TweenManager>(); }

void TweenManager::Add(std::shared_ptr<detail::TweenState> tween)
{
    // Marks the current frame, which the pass skips, so a tween does not lose the time that passed
    // before it was created.
    tween->heldFrame = Time::FrameCount();
    m_tweens.push_back(std::move(tween));
}

// Paused tweens and completed ones with auto-kill off count too. The test is needed because killed
// tweens stay listed until the next pass ends.
size_t TweenManager::ActiveCount() const
{
    return static_cast<size_t>(
        std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) { return t->Alive(); }));
}

void TweenManager::OnPostLateUpdate()
{
    const auto frame = Time::FrameCount();
    const float scaled = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
    // Callbacks may add tweens (they wait for the next frame) or kill any of them.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i)
    {
        // The copied pointer keeps the state alive and valid even if a callback adds a tween and
        // the vector reallocates.
        const std::shared_ptr<detail::TweenState> t = m_tweens[i];
        if (t->heldFrame != frame) t->Advance(t->unscaled ? unscaled : scaled);
    }
    // Erasing waits until here so that the indexes in the loop stay valid.
    std::erase_if(m_tweens, [](const auto& t) { return !t->Alive(); });
}

template <class Fn>
int TweenManager::ForId(std::string_view id, Fn fn)
{
    // Without an engine there is no list, and the call reports zero matches.
    if (!Engine::Exists()) return 0;
    // A snapshot: completion callbacks may start or kill tweens.
    const std::vector<std::shared_ptr<detail::TweenState>> tweens = Get().m_tweens;
    int n = 0;
    // Alive is tested at each tween's turn, so one killed by an earlier callback is neither
    // touched nor counted.
    for (const auto& t : tweens)
        if (t->Alive() && t->id == id)
        {
            fn(*t);
            ++n;
        }
    return n;
}

int TweenManager::Play(std::string_view id)
{
    // Completed tweens are counted but stay stopped.
    return ForId(id, [](detail::TweenState& t) { t.playing = !t.complete; });
}
int TweenManager::Pause(std::string_view id)
{
    return ForId(id, [](detail::TweenState& t) { t.playing = false; });
}
int TweenManager::Restart(std::string_view id)
{
    return ForId(id, [](detail::TweenState& t) { t.Restart(); });
}
int TweenManager::Rewind(std::string_view id)
{
    return ForId(id, [](detail::TweenState& t) { t.Rewind(); });
}
int TweenManager::Complete(std::string_view id)
{
    // Endless tweens are counted too, although completing them changes nothing.
    return ForId(id, [](detail::TweenState& t) { t.Complete(); });
}
int TweenManager::Kill(std::string_view id, bool complete)
{
    return ForId(id, [complete](detail::TweenState& t) {
        if (complete) t.Complete();
        t.Kill();
    });
}
std::span<const Phase> TweenManager::Phases() const
{
    // Static storage, because the returned span only points at the array.
    static constexpr Phase kPhases[] = {Phase::Tweens};
    return kPhases;
}

void TweenManager::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::Tweens: OnPostLateUpdate(); break;
    default: break;
    }
}
} // namespace platform
