/*
 * Start hooks Play to the button's click, and Play does nothing when no audio service exists.
 */
#include "flow/PlaySfx.h"

#include "flow/AudioManager.h"
#include "platform/runtime/GameObject.h"

namespace game
{
void PlaySfx::Start()
{
    _button = GetComponent<platform::Button>();
    if (_button) _button->onClick.AddListener(this, &PlaySfx::Play);
}

void PlaySfx::Play()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnShot(audioClip, volume);
}
} // namespace game
