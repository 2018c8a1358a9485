#pragma once
// The menu after the splash: a one-time notice, new game and continue, links, and the hand-over
// to the gameplay scene.
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <string>

namespace game
{
class StartScreen : public platform::Component
{
public:
    static constexpr const char* kShowDeveloperPanel = "ShowDeveloperPanel";
    /// Seconds of game time between play and the start of the gameplay scene load. [Units: s]
    static constexpr float kLoadDelay = 6;
    /// Length of the exit fade and of the music fade. [Units: s]
    static constexpr float kExitFadeSeconds = 1;

    // --- Editor values ---
    /// Full-screen white cover for the exit fade.
    platform::Ref<platform::Image> whiteBG;
    /// Shown only when a saved game exists.
    platform::Ref<platform::Button> continueButton;
    /// The first-run notice with accept and decline.
    platform::Ref<platform::GameObject> developerPanel;
    /// Opened by Discord().
    std::string communityChatLink;
    /// Opened by Youtube().
    std::string videoChannelLink;

    // --- State ---
    /// Set by the first play request; later ones are ignored until the scene loads again.
    bool _playclicked = false;
    /// The music, from this object.
    platform::Ref<platform::AudioSource> _audioSource;

    void Start() override;

    // --- Button handlers ---
    /// New game (true) or continue (false): fades out and hands over to the loading service.
    /// Returns at once.
    void Play(bool newGame);
    /// Hides the notice for good.
    void Accept();
    /// Quits the application.
    void DontAccept();
    void PrivacyPolicy();
    void Discord();
    void Youtube();
    /// Shows the notice unless it was accepted.
    void ShowDeveloperPanel();

private:
    platform::Task<void> Leave(bool newGame);
};
} // namespace game
