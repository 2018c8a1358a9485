/*
 * Runs a scene change as one coroutine: flash, timed wait, asynchronous load, then an optional
 * second flash. The panel is switched inside the flash callbacks, so the swap happens behind
 * white.
 */
#include "flow/LoadingManager.h"

#include "flow/Fading.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"

namespace game
{
void LoadingManager::SetLoadingPanel(bool value)
{
    if (loadingPanel) loadingPanel->SetActive(value);
}

void LoadingManager::LoadScene(std::string scene, float delay, platform::Ref<platform::GameObject> loading,
                               bool endFlash, std::function<void()> onWhiteBg)
{
    StartCoroutine(LoadingScene(std::move(scene), delay, std::move(loading), endFlash, std::move(onWhiteBg)));
}

platform::Routine LoadingManager::LoadingScene(std::string scene, float delay,
                                               platform::Ref<platform::GameObject> loading, bool endFlash,
                                               std::function<void()> onWhiteBg)
{
    // The wait below counts game time, so a change requested while the time scale is 0 would
    // otherwise never get past it.
    platform::Time::SetTimeScale(1);
    // The flash callbacks may run later than this routine's own steps, so they test this reference
    // before touching the service.
    const platform::Ref<LoadingManager> self(this);
    Flash(
        [self, loading, onWhiteBg]
        {
            if (onWhiteBg) onWhiteBg();
            if (self) self->ShowLoading(loading, true);
        });

    // The wait starts together with the flash, not after it, so the delay includes the time the
    // flash takes to turn white.
    co_await platform::WaitForSeconds(delay);
    _operation = platform::SceneManager::LoadSceneAsync(scene, platform::LoadSceneMode::Single);
    // A scene the build does not have gives no operation: straight on to the closing step.
    while (_operation && !_operation->IsDone())
        co_await platform::NextFrame();

    // `loading` normally belonged to the scene just replaced, so the persistent panel is hidden.
    if (endFlash)
        Flash(
            [self, loading]
            {
                if (self) self->ShowLoading(loading, false);
            });
}

void LoadingManager::ShowLoading(const platform::Ref<platform::GameObject>& loading, bool value)
{
    // Tested at the moment of the call: an object that was alive for the first flash may be gone
    // by the second.
    if (loading)
        loading->SetActive(value);
    else
        SetLoadingPanel(value);
}

void LoadingManager::Flash(std::function<void()> onWhite)
{
    if (Fading* fading = Fading::Instance())
        fading->WhiteFlash(std::move(onWhite), kFlashDelay);
    else
        platform::Log::Error("LoadingManager: no Fading overlay for the scene change");
}
} // namespace game
