/*
 * Assembles the services that live through scene changes: audio, loading panel, coin notice,
 * screen flash and menus, all under one root object. RegisterCore only records the builder as a
 * template and adds a start-up hook; the tree is made when the template is instantiated. The Build
 * functions here each make one branch, adding a manager component and handing it the objects it
 * controls. The loading panel and the notice start switched off, and the flash images start
 * transparent. The music source and the player's settings are tied together by the groups of one
 * shared mixer.
 */
#include "content/scenes/CoreContent.h"

#include "content/audio/Sounds.h"
#include "content/scenes/FlowUi.h"
#include "content/scenes/MenuOverlays.h"
#include "core/AnalyticFollow.h"
#include "core/DontDestroyOnLoad.h"
#include "core/GameEssentials.h"
#include "core/GamesLog.h"
#include "player/CharacterAnimation.h"
#include "flow/AppSettings.h"
#include "flow/AudioManager.h"
#include "flow/EconmyManager.h"
#include "flow/Fading.h"
#include "flow/GameSettings.h"
#include "flow/LoadingManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Template.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <memory>

namespace content
{
namespace
{
using namespace platform;
using flowui::Pin;

// --- Tunables ---
// Drawing order of the persistent overlays: loading panel, coin notice, then the flash over all.
constexpr int kLoadingOrder = 100;
constexpr int kCoinsOrder = 150;
constexpr int kFlashOrder = 300;
// Level of the source itself; the player's loudness setting is kept apart, on the group.
constexpr float kMusicVolume = 0.6f;
// Fully opaque, so the scene change behind the loading panel does not show.
constexpr Color kPanelShade{0.03f, 0.04f, 0.08f, 1};

// The player's music and effects loudness live on these groups; every source without a group of
// its own feeds the effects group.
struct MixerGroups
{
    std::shared_ptr<AudioMixerGroup> music, effects;
};

const MixerGroups& GameMixer()
{
    // Made on the first call and kept for the whole run. The music source and the settings must
    // get the same groups; with a second mixer, one would no longer act on the other.
    static const auto mixer = AudioMixer::Create("GameMixer");
    static const MixerGroups groups{mixer->CreateGroup("Music"), mixer->CreateGroup("Effects")};
    return groups;
}

void BuildAudio(Transform& root)
{
    auto& audio = GameObject::Create("Audio", root);
    auto& manager = audio.AddComponent<game::AudioManager>();

    auto& music = GameObject::Create("Music", audio.transform()).AddComponent<AudioSource>();
    music.clip = sounds::Get("music_play_1");
    music.loop = true;
    music.playOnAwake = false; // the gameplay start-up starts it
    music.volume = kMusicVolume;
    auto& effects = GameObject::Create("Effects", audio.transform()).AddComponent<AudioSource>();
    effects.playOnAwake = false;
    manager.BG = music;
    manager.SFX = effects;
    music.outputAudioMixerGroup = GameMixer().music;
}

void BuildLoading(Transform& root)
{
    auto& loading = GameObject::Create("Loading", root);
    auto& manager = loading.AddComponent<game::LoadingManager>();
    Canvas& canvas = flowui::OverlayCanvas("LoadingCanvas", kLoadingOrder, &loading.transform());

    Image& panel = flowui::FullScreen("LoadingPanel", canvas.transform(), kPanelShade);
    Text& title = DefaultControls::CreateText("Title", panel.transform(), "AEGIS CITY", 54, {900, 80});
    title.fontStyle = FontStyle::Bold;
    title.color = flowui::kGold;
    Pin(title.rectTransform(), {0.5f, 0.5f}, {0, 60});
    Text& label = DefaultControls::CreateText("Label", panel.transform(), "Loading...", 32, {600, 50});
    Pin(label.rectTransform(), {0.5f, 0.5f}, {0, -20});
    // Centred 105 units in from the lower right corner with a radius of 45, so 60 units stay free
    // on both sides.
    flowui::LoadingSpinner(panel.transform(), 90, {1, 0}, {-105, 105});
    panel.gameObject().SetActive(false);
    // The manager gets the panel, not the canvas: title, label and spinner come and go with it.
    manager.loadingPanel = panel.gameObject();
}

void BuildEconomy(Transform& root)
{
    auto& economy = GameObject::Create("Economy", root);
    auto& manager = economy.AddComponent<game::EconmyManager>();
    Canvas& canvas = flowui::OverlayCanvas("CoinsCanvas", kCoinsOrder, &economy.transform());

    // The notice blocks what lies under it until it is closed.
    Image& blocker = flowui::FullScreen("NotEnoughCoinsPanel", canvas.transform(), {0, 0, 0, 0.55f});
    Image& window = DefaultControls::CreatePanel("Window", blocker.transform(), {720, 340});
    Text& message =
        DefaultControls::CreateText("Message", window.transform(), "Not enough coins!", 44, {640, 120});
    message.color = flowui::kGold;
    Pin(message.rectTransform(), {0.5f, 0.5f}, {0, 60});
    // A Ref rather than a plain pointer, so the listener can test whether the panel still exists
    // when the button is clicked.
    Ref<GameObject> panel = blocker.gameObject();
    Button& close = flowui::SoundButton("OK", window.transform(), "OK", {260, 84}, &manager,
                                        [panel]
                                        {
                                            if (panel) panel->SetActive(false);
                                        });
    Pin(close.rectTransform(), {0.5f, 0}, {0, 40});
    blocker.gameObject().SetActive(false);
    // The full-screen blocker is the panel handed over, so closing it takes the window, text and
    // button away together.
    manager.NotEnoughCoinsPanel = blocker.gameObject();
}

void BuildFlash(Transform& root)
{
    auto& flash = GameObject::Create("Fading", root);
    auto& fading = flash.AddComponent<game::Fading>();
    Canvas& canvas = flowui::OverlayCanvas("FlashCanvas", kFlashOrder, &flash.transform());

    Image& bg = flowui::FullScreen("BG", canvas.transform(), {1, 1, 1, 0});
    bg.raycastTarget = false; // on only while a flash may block input
    fading.BG = bg;
    fading.BGAudio = sounds::Get("white_flash");

    // A black cover with its two fades, for editor-bound events.
    Image& cover = flowui::FullScreen("Fader", canvas.transform(), {0, 0, 0, 0});
    cover.raycastTarget = false;
    // Both tweens sit on one object, and the manager gets the first one, which the list order
    // makes FadeIn. Swapping the two entries would hand it FadeOut.
    TweenAnimation* first = nullptr;
    for (const auto& [id, alpha] : {std::pair{"FadeIn", 1.0f}, std::pair{"FadeOut", 0.0f}})
    {
        auto& tween = cover.gameObject().AddComponent<TweenAnimation>();
        tween.id = id;
        tween.animationType = TweenAnimation::AnimationType::Fade;
        tween.endValueFloat = alpha;
        tween.duration = 1;
        // Neither fade starts by itself, and both run on real time, so they still move while the
        // game is paused.
        tween.autoPlay = false;
        tween.ignoreTimeScale = true;
        if (!first) first = &tween;
    }
    fading.Fader = first;
}

// Root of the services that outlive every scene change.
Transform& BuildGameEssentials()
{
    auto& root = GameObject::Create("GameEssentials");
    root.AddComponent<game::DontDestroyOnLoad>();
    root.AddComponent<game::GamesLog>();
    root.AddComponent<game::AppSettings>();
    root.AddComponent<game::AnalyticFollow>().m_Folow = std::make_shared<game::StringVarList>();
    BuildAudio(root.transform());
    BuildLoading(root.transform());
    BuildEconomy(root.transform());
    BuildFlash(root.transform());
    BuildMenuOverlays(root.transform());
    // Must follow BuildMenuOverlays, which creates the GameSettings component; searched earlier,
    // the root would have none and the groups would stay unset without notice.
    if (auto* settings = root.GetComponentInChildren<game::GameSettings>())
    {
        settings->musicGroup = GameMixer().music;
        settings->effectsGroup = GameMixer().effects;
    }
    return root.transform();
}
} // namespace

void RegisterCore(platform::Engine& engine)
{
    // Both calls only record functions and build nothing, so RegisterCore has to be called before
    // the engine runs its start-up hooks.
    platform::Resources::Register(
        std::make_shared<platform::Template<platform::Transform>>("GameEssentials", &BuildGameEssentials));
    engine.AddStartupHook(&game::GameEssentials::OnRuntimeInitialized);
    // Hits are found by the hit boxes' queries, never by contacts, so hurt boxes pair with
    // nothing: in a street fight they were half of all pairs the physics step tested.
    for (int layer = 0; layer < 32; ++layer) platform::Physics::IgnoreLayerCollision(game::PhysicsLayers::HurtBox, layer);
}
} // namespace content
