#include "content/hero/GameplayUI.h"

#include "content/hero/HeroAssets.h"
#include "core/TransformListener.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenLookPad.h"
#include "platform/ui/OnScreenStick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::hero
{
using namespace platform;

namespace
{
// --- Tunables ---
constexpr Vector2 kReference{1920, 1080};
constexpr float kMargin = 40;
constexpr Color kGold{1.0f, 0.8f, 0.2f, 1};
constexpr const char* kHint = "Move: stick / WASD   Run: toggle   Look: drag / mouse";

RectTransform& Pin(RectTransform& rt, Vector2 anchor, Vector2 offset)
{
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = offset;
    return rt;
}
} // namespace

void BuildGameplayUI()
{
    Canvas& canvas = DefaultControls::CreateCanvas("GameplayUI", kReference, 0.5f);
    Transform& root = canvas.transform();

    // Drags on empty screen turn the camera, so the pad lies behind every other control.
    OnScreenLookPad& look = DefaultControls::CreateLookPad("LookPad", root, {0, 0});
    look.rectTransform().Stretch();

    // --- On-screen controls ---
    RectTransform& controls = DefaultControls::CreateRect("Controls", root);
    controls.Stretch();
    Transform& c = controls.transform();
    OnScreenStick& stick = DefaultControls::CreateStick("Stick", c, 280);
    Pin(stick.rectTransform(), {0, 0}, {kMargin + 40, kMargin + 40});
    OnScreenButton& attack = DefaultControls::CreateOnScreenButton("Attack", c, "Fire1", "Attack", 170);
    Pin(attack.rectTransform(), {1, 0}, {-kMargin - 40, kMargin + 40});
    OnScreenButton& jump = DefaultControls::CreateOnScreenButton("Jump", c, "Jump", "Jump", 130);
    Pin(jump.rectTransform(), {1, 0}, {-kMargin - 250, kMargin + 30});
    OnScreenButton& run = DefaultControls::CreateOnScreenButton("Run", c, "Run", "Run", 120);
    Pin(run.rectTransform(), {1, 0}, {-kMargin - 60, kMargin + 250});
    OnScreenButton& interact = DefaultControls::CreateOnScreenButton("Interact", c, "Interact", "Use", 120);
    Pin(interact.rectTransform(), {1, 0}, {-kMargin - 250, kMargin + 210});

    // --- HUD: who is playing, and how ---
    Image& panel = DefaultControls::CreatePanel("HUD", root, {620, 110});
    Pin(panel.rectTransform(), {0, 1}, {kMargin, -kMargin});
    Text& hero = DefaultControls::CreateText("HeroName", panel.transform(), "", 40, {580, 52}, TextAnchor::MiddleLeft);
    hero.color = kGold;
    hero.fontStyle = FontStyle::Bold;
    Pin(hero.rectTransform(), {0, 1}, {20, -8});
    Text& hint = DefaultControls::CreateText("Hint", panel.transform(), kHint, 20, {580, 40}, TextAnchor::MiddleLeft);
    Pin(hint.rectTransform(), {0, 0}, {20, 8});
    auto& listener = hero.gameObject().AddComponent<game::TransformListener>();
    listener.value = PlayerVariable();
    listener.OnValueChanged.AddListener(&hero, [label = Ref<Text>(hero)](Transform* player) {
        if (Text* t = label.Get()) t->text = player ? player->gameObject().Name() : std::string();
    });
}
} // namespace content::hero
