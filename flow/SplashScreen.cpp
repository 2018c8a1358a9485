/*
 * Asks the loading service, as soon as the splash starts, for a delayed load that ends with a
 * second flash.
 */
#include "flow/SplashScreen.h"

#include "flow/LoadingManager.h"
#include "platform/runtime/Log.h"

namespace game
{
void SplashScreen::Start()
{
    if (LoadingManager* loadingManager = LoadingManager::Instance())
        loadingManager->LoadScene("StartScreen", kDelay, loading, true, nullptr);
    else
        platform::Log::Error("SplashScreen: no LoadingManager to leave the splash");
}
} // namespace game
