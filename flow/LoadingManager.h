#pragma once
// The loading service: every single-mode scene change goes through its routine, behind a white
// flash and a loading panel. It outlives scene loads.
#include "core/Singleton.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"

#include <functional>
#include <memory>
#include <string>

namespace game
{
class LoadingManager : public Singleton<LoadingManager>
{
public:
    // --- Editor values ---
    /// The persistent loading panel.
    platform::Ref<platform::GameObject> loadingPanel;

    // --- State ---
    /// The single-mode load in progress, or none.
    std::shared_ptr<platform::AsyncOperation> _operation;

    void SetLoadingPanel(bool value);
    /// Starts LoadingScene on this service and returns at once.
    void LoadScene(std::string scene, float delay, platform::Ref<platform::GameObject> loading, bool endFlash,
                   std::function<void()> onWhiteBg);
    /// Flash (with `onWhiteBg` and `loading` shown at its white moment), wait `delay` seconds of
    /// game time, load `scene` in single mode and, with `endFlash`, flash again to hide `loading`.
    /// An absent or destroyed `loading` stands for loadingPanel. [Units: s]
    platform::Routine LoadingScene(std::string scene, float delay,
                                   platform::Ref<platform::GameObject> loading, bool endFlash,
                                   std::function<void()> onWhiteBg);

    /// Hold of each of the routine's flashes. [Units: s]
    static constexpr float kFlashDelay = 3;

private:
    /// Switches `loading`, or loadingPanel in its place, on or off.
    void ShowLoading(const platform::Ref<platform::GameObject>& loading, bool value);
    static void Flash(std::function<void()> onWhite);
};
} // namespace game
