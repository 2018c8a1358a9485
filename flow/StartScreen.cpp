/*
 * Start prepares the menu, and both ways into the game run through Leave, which fades out, waits
 * for the music and then calls the loading service. The notice depends on one stored flag, written
 * by Accept and read by ShowDeveloperPanel.
 */
#include "flow/StartScreen.h"

#include "core/Mev_AdsCalling.h"
#include "core/Mev_Analytics.h"
#include "flow/AudioManager.h"
#include "flow/DataManager.h"
#include "flow/LoadingManager.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"
#include "platform/tween/Tween.h"

namespace game
{
void StartScreen::Start()
{
    _playclicked = false;
    if (whiteBG)
    {
        whiteBG->gameObject().SetActive(true);
        // The cover is active but fully transparent, ready for Leave to fade it in.
        whiteBG->color.a = 0;
    }
    _audioSource = GetComponent<platform::AudioSource>();
    if (continueButton) continueButton->gameObject().SetActive(DataManager::Continue());
    ShowDeveloperPanel();
    Mev_Analytics::LogEvent("StartScreen");
}

void StartScreen::Play(bool newGame)
{
    Leave(newGame);
}

platform::Task<void> StartScreen::Leave(bool newGame)
{
    // Stands before NewGame and the fades, so a second press can neither reset the data again nor
    // queue another load.
    if (_playclicked) co_return;
    _playclicked = true;
    if (newGame) DataManager::NewGame();
    if (whiteBG) platform::Tween::Fade(*whiteBG, 1, kExitFadeSeconds);
    // The load delay begins only once this wait is over. The cover's fade, started just above,
    // runs alongside it.
    co_await AudioManager::FadeStopAudio(_audioSource, kExitFadeSeconds);

    // The interstitial is asked for at the white moment of the loading flash.
    if (LoadingManager* loading = LoadingManager::Instance())
        loading->LoadScene("GamePlay", kLoadDelay, nullptr, false, [] { Mev_AdsCalling::ShowAds(); });
    else
        platform::Log::Error("StartScreen: no LoadingManager to start the game");
}

void StartScreen::Accept()
{
    if (developerPanel) developerPanel->SetActive(false);
    // A missing key reads as 0, so the notice keeps coming back until this is stored; declining
    // stores nothing.
    platform::Prefs::SetInt(kShowDeveloperPanel, 1);
}

void StartScreen::DontAccept()
{
    platform::Application::Quit();
}

void StartScreen::PrivacyPolicy()
{
    Mev_AdsCalling::PrivacyPolicy();
}

void StartScreen::Discord()
{
    platform::Application::OpenURL(communityChatLink);
}

void StartScreen::Youtube()
{
    platform::Application::OpenURL(videoChannelLink);
}

void StartScreen::ShowDeveloperPanel()
{
    if (platform::Prefs::GetInt(kShowDeveloperPanel, 0) == 0 && developerPanel)
        developerPanel->SetActive(true);
}
} // namespace game
