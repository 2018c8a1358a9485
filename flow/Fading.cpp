#include "flow/Fading.h"

#include "flow/AudioManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/tween/Tween.h"

namespace game
{
void Fading::Start()
{
    Init();
}

void Fading::Init()
{
    if (!BG) return;
    BG->gameObject().SetActive(true);
    BG->color.a = 0;
}

void Fading::WhiteFlash(std::function<void()> OnWhite, float delay)
{
    if (!BG)
    {
        platform::Log::Error("Fading: no overlay to flash");
        return;
    }
    Flash(BG, BGAudio, std::move(OnWhite), delay, m_flashesRunning);
}

// The fades run on real time like the hold between them, so a flash started while the game is
// paused still ends.
platform::Task<void> Fading::Flash(platform::Ref<platform::Image> bg,
                                   std::shared_ptr<platform::AudioClip> sound, std::function<void()> onWhite,
                                   float delay, std::shared_ptr<int> running)
{
    bg->raycastTarget = true;
    ++*running;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnShot(sound, 1);
    platform::Tween::Fade(*bg, 1, kFadeSeconds)
        .SetUnscaled()
        .OnComplete(
            [onWhite = std::move(onWhite)]
            {
                if (onWhite) onWhite();
            });

    // Measured from the start of the fade in, in whole seconds.
    co_await platform::Delay(static_cast<double>(static_cast<int>(delay)) * 1000.0);
    if (!bg)
    {
        --*running;
        co_return;
    }
    platform::Tween::Fade(*bg, 0, kFadeSeconds)
        .SetUnscaled()
        .OnComplete(
            [bg, running]
            {
                // An overlapping flash still white keeps swallowing touches.
                if (--*running == 0 && bg) bg->raycastTarget = false;
            });
    platform::Time::SetTimeScale(1);
}

void Fading::FadeIn()
{
    RestartFader("FadeIn");
}
void Fading::FadeOut()
{
    RestartFader("FadeOut");
}

void Fading::RestartFader(std::string_view id)
{
    if (!Fader) return;
    Fader->gameObject().SetActive(true);
    Fader->RestartById(id);
}
} // namespace game
