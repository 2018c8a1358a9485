#pragma once
// The white-flash overlay that hides every scene change. It outlives scene loads: a flash runs
// across one.
#include "core/Singleton.h"
#include "platform/runtime/Task.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>

namespace platform
{
class AudioClip;
}

namespace game
{
class Fading : public Singleton<Fading>
{
public:
    // --- Editor values ---
    /// Full-screen white overlay; catches touches while a flash may block input.
    platform::Ref<platform::Image> BG;
    /// The flash sound.
    std::shared_ptr<platform::AudioClip> BGAudio;
    /// Tween component whose object holds the tweens "FadeIn" and "FadeOut".
    platform::Ref<platform::TweenAnimation> Fader;

    /// Fades to white over 1 s (then runs `OnWhite`, which may be empty), holds, and fades back
    /// over 1 s; the fade back starts `delay` seconds, truncated to whole seconds, of real time
    /// after the flash started. Returns at once. [Units: s]
    void WhiteFlash(std::function<void()> OnWhite, float delay);
    /// Clears the overlay at once.
    void Init();
    /// Targets for editor-bound events: switch the Fader on and restart one of its tweens.
    void FadeIn();
    void FadeOut();

    void Start() override;

    /// Length of each of the two fades. [Units: s]
    static constexpr float kFadeSeconds = 1.0f;

private:
    static platform::Task<void> Flash(platform::Ref<platform::Image> bg,
                                      std::shared_ptr<platform::AudioClip> sound,
                                      std::function<void()> onWhite, float delay,
                                      std::shared_ptr<int> running);
    void RestartFader(std::string_view id);

    // Flashes still covering the screen: only the last one to clear lets touches through again.
    std::shared_ptr<int> m_flashesRunning = std::make_shared<int>(0);
};
} // namespace game
