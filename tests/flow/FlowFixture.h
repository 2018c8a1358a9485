#pragma once
// A headless world with the persistent services a scene change needs: loading service with its
// panel, white-flash overlay and audio service, kept alive like the start-up template's copy.
#include "support/World.h"

#include "core/DontDestroyOnLoad.h"
#include "flow/AudioManager.h"
#include "flow/Fading.h"
#include "flow/LoadingManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace flowtest
{
/// One second of silence: something for sources to play.
inline std::shared_ptr<platform::AudioClip> Tone(const std::string& name = "tone", float seconds = 1)
{
    return platform::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(8000 * seconds), 0.1f), 1,
                                       8000);
}

struct Services
{
    game::LoadingManager* loading = nullptr;
    game::Fading* fading = nullptr;
    game::AudioManager* audio = nullptr;
    platform::GameObject* panel = nullptr;
    platform::Image* bg = nullptr;
};

/// Builds the services into the scene being built; they move to the keep-alive scene on waking.
inline Services BuildServices()
{
    using namespace platform;
    Services s;
    auto& root = GameObject::Create("Services");
    root.AddComponent<game::DontDestroyOnLoad>();

    auto& audio = GameObject::Create("Audio", root.transform());
    s.audio = &audio.AddComponent<game::AudioManager>();
    auto& bgm = GameObject::Create("Music", audio.transform()).AddComponent<AudioSource>();
    bgm.playOnAwake = false;
    bgm.clip = Tone("music", 10);
    auto& sfx = GameObject::Create("Effects", audio.transform()).AddComponent<AudioSource>();
    sfx.playOnAwake = false;
    s.audio->BG = bgm;
    s.audio->SFX = sfx;

    auto& loading = GameObject::Create("Loading", root.transform());
    s.loading = &loading.AddComponent<game::LoadingManager>();
    s.panel = &GameObject::Create("LoadingPanel", loading.transform());
    s.panel->SetActive(false);
    s.loading->loadingPanel = s.panel;

    auto& flash = GameObject::Create("Fading", root.transform());
    s.fading = &flash.AddComponent<game::Fading>();
    s.bg = &GameObject::Create("BG", flash.transform()).AddComponent<Image>();
    s.bg->raycastTarget = false;
    s.fading->BG = s.bg;
    s.fading->BGAudio = Tone("flash");
    return s;
}
} // namespace flowtest
