#include "content/hero/AbilityHud.h"

#include "content/hero/HeroAssets.h"
#include "content/scenes/FlowUi.h"
#include "core/TransformVarSet.h"
#include "player/AbilityButton.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace content::hero
{
using namespace platform;
using flowui::Pin;

namespace
{
// --- Tunables ---
constexpr float kButton = 124;
constexpr float kBadge = 46;
// The column's lowest button, and the step up to the next. [Units: canvas units]
constexpr Vector2 kFirst{-36 - 64, 420};
constexpr float kStep = 150;
const Color kFill{0.05f, 0.05f, 0.08f, 0.65f};
const Color kCounter{0.2f, 0.55f, 0.95f, 1};
const Color kInk{0.1f, 0.1f, 0.1f, 1};

void BuildButton(Transform& parent, const PowerButton& power, Vector2 at)
{
    // The slot stays active and publishes; the button itself hides until its ability wakes it.
    RectTransform& slot = DefaultControls::CreateRect(std::string(power.label) + "Slot", parent, {kButton, kButton});
    Pin(slot, {1, 0}, at);
    auto& publisher = slot.gameObject().AddComponent<game::TransformVarSet>();

    OnScreenButton& button =
        DefaultControls::CreateOnScreenButton(std::string(power.label) + "Button", slot.transform(), power.input,
                                              power.label, kButton);
    button.GetComponent<RectTransform>()->Stretch();
    auto& ui = button.gameObject().AddComponent<game::AbilityButton>();
    publisher.Reference = button.transform();
    publisher.Hook = AbilityButtonVariable(power.power);

    // Everything that counts lives in one group, hidden for a power without a use count.
    RectTransform& group = DefaultControls::CreateRect("Counter", button.transform());
    group.Stretch();
    // The countdown darkens the button and sweeps back round.
    Image& fill = DefaultControls::CreateImage("TimerFill", group.transform(), {kButton, kButton}, Sprites::Knob(), kFill);
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Radial360;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    Text& timer = DefaultControls::CreateText("TimerText", group.transform(), "", 44, {kButton, kButton});
    timer.fontStyle = FontStyle::Bold;

    // Uses left, ringed; the ring goes with the number once the uses are spent.
    Text& count = DefaultControls::CreateText("Count", group.transform(), "", 28, {kBadge, kBadge});
    count.fontStyle = FontStyle::Bold;
    count.color = kCounter;
    Pin(count.rectTransform(), {1, 1}, {8, 8});
    Image& ring = DefaultControls::CreateImage("Ring", count.transform(), {kBadge, kBadge}, Sprites::Ring(), kCounter);
    ring.raycastTarget = false;

    Image& ad = DefaultControls::CreatePanel("AD", group.transform(), {64, 36}, flowui::kGold);
    ad.raycastTarget = false;
    Pin(ad.rectTransform(), {0, 1}, {-10, 10});
    Text& adText = DefaultControls::CreateText("Text", ad.transform(), "AD", 24, {64, 36});
    adText.color = kInk;
    adText.fontStyle = FontStyle::Bold;

    ui.uiParent = group.transform();
    ui.m_AbilityTimerSlider = fill;
    ui.AD = ad;
    ui.m_AbilityCountText = count;
    ui.m_AbilityTimerText = timer;
}
} // namespace

void BuildAbilityButtons(Transform& parent)
{
    RectTransform& column = DefaultControls::CreateRect("AbilityButtons", parent);
    column.Stretch();
    Vector2 at = kFirst;
    for (const PowerButton& power : PowerButtons())
    {
        BuildButton(column.transform(), power, at);
        at.y += kStep;
    }
}
} // namespace content::hero
