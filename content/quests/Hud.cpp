#include "content/quests/Hud.h"

#include "content/quests/DialogueBox.h"

#include "content/ads/AdsContent.h"
#include "content/audio/Sounds.h"
#include "content/hero/AbilityHud.h"
#include "content/hero/HeroAssets.h"
#include "content/hero/HeroInteraction.h"
#include "content/scenes/FlowUi.h"
#include "content/scenes/MenuOverlays.h"
#include "core/TransformVarSet.h"
#include "flow/MenuOverlay.h"
#include "flow/CoinsText.h"
#include "quests/FloatingText.h"
#include "quests/QuestUI.h"
#include "quests/QuestUIManager.h"
#include "quests/UIManager.h"

#include "ads/GDPRManager.h"
#include "ads/NativeAdsController.h"
#include "platform/hud/HUDNavigationCanvas.h"
#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/text/Typewriter.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenLookPad.h"
#include "platform/ui/OnScreenStick.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vendor/BannerOverlay.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace content
{
using namespace platform;
using flowui::Pin;

namespace
{
// --- Tunables ---
constexpr float kMargin = 36;
/// Above the user-interface scene's own canvases, below the loading panel and the white flash.
constexpr int kFirstSortingOrder = 10;
constexpr Vector2 kTaskListSize{760, 200};
constexpr Vector2 kLineSize{720, 56};
constexpr Vector2 kHealthBarSize{520, 34};
constexpr Color kHealthFill{0.85f, 0.2f, 0.18f, 1};
/// Panel windows are this wide; their height follows their rows.
constexpr float kPanelWidth = 760;
/// Title band above the first row, and the margin under the last. [Units: canvas units]
constexpr float kPanelTitle = 150;
constexpr float kPanelBottom = 50;
constexpr float kRowGap = 24;
constexpr Vector2 kPanelButton{440, 90};
constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kGreen{0.15f, 0.62f, 0.3f, 1};
constexpr Color kRed{0.55f, 0.18f, 0.2f, 1};
constexpr Color kGrey{0.3f, 0.3f, 0.36f, 1};
constexpr Color kTickDone{0.2f, 0.75f, 0.35f, 1};
constexpr float kLineFadeSeconds = 1.0f; // the container tween: its end is the hand-over moment
constexpr float kDamageTextSize = 46;
/// The hover prompt: over the bottom controls, beside the hero rather than over him. [Units: canvas units]
constexpr float kPromptSize = 38;
constexpr float kPromptWidth = 900;
constexpr Vector2 kPromptAt{300, 330};

Text& Label(Transform& parent, const std::string& name, const std::string& text, float size, Vector2 box,
            TextAnchor align = TextAnchor::MiddleCenter)
{
    return DefaultControls::CreateText(name, parent, text, size, box, align);
}

template <class T> RectTransform& PinWidget(T& widget, Vector2 anchor, Vector2 offset)
{
    return Pin(widget.rectTransform(), anchor, offset);
}

TweenAnimation& AddTween(GameObject& on, const char* id, TweenAnimation::AnimationType type, float duration,
                         GameObject* target = nullptr)
{
    TweenAnimation& tween = on.AddComponent<TweenAnimation>();
    tween.id = id;
    tween.animationType = type;
    tween.duration = duration;
    tween.autoPlay = false;
    // The task list's own waits are real time; its animations keep pace with them while paused.
    tween.ignoreTimeScale = true;
    if (target) tween.target = target;
    return tween;
}

// A canvas whose whole content sits under one canvas group, faded by the HUD service.
CanvasGroup& GroupCanvas(const std::string& name, int order)
{
    Canvas& canvas = flowui::OverlayCanvas(name, order);
    return canvas.gameObject().AddComponent<CanvasGroup>();
}

// --- Templates ---

game::QuestUI& BuildQuestLine()
{
    GameObject& root = GameObject::Create("QuestLine");
    RectTransform& rt = root.AddComponent<RectTransform>();
    rt.sizeDelta = kLineSize;
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    root.AddComponent<CanvasGroup>();
    game::QuestUI& line = root.AddComponent<game::QuestUI>();

    Toggle& toggle = DefaultControls::CreateToggle("Toggle", root.transform(), "", kLineSize);
    toggle.interactable = false;
    toggle.rectTransform().Stretch();
    Text& text = *toggle.transform().Find("Label")->gameObject().GetComponent<Text>();
    text.fontSize = 28;
    Typewriter& typewriter = text.gameObject().AddComponent<Typewriter>();
    GameObject& box = toggle.transform().Find("Background")->gameObject();
    GameObject& tick = toggle.transform().Find("Background/Checkmark")->gameObject();

    // The tick pops, the box turns green, then the whole line fades away.
    TweenAnimation& tickPop = AddTween(tick, "isComplete", TweenAnimation::AnimationType::Scale, 0.2f);
    tickPop.endValueV3 = Vector3(1.35f);
    tickPop.loops = 2;
    tickPop.loopType = LoopType::Yoyo;
    TweenAnimation& boxColour =
        AddTween(toggle.gameObject(), "isComplete", TweenAnimation::AnimationType::Color, 0.3f, &box);
    boxColour.endValueColor = kTickDone;
    TweenAnimation& fade =
        AddTween(root, "isCompleteDone", TweenAnimation::AnimationType::Fade, kLineFadeSeconds);
    fade.endValueFloat = 0;
    // The hand-over to the quest: once the fade has played, the next task may start.
    fade.onComplete.AddListener(&line, [&line] { line.OnQuestCompleteInvoke(0); });

    line.toggle = toggle;
    line.questText = text;
    line.typewriter = typewriter;
    line.questContainer = fade;
    line.questtoggle = boxColour;
    line.questtoggleImage = tickPop;
    line.textDisapearSound = sounds::Get("text_disappear");
    return line;
}

game::FloatingText& BuildDamageText()
{
    GameObject& root = GameObject::Create("DamageText");
    RectTransform& rt = root.AddComponent<RectTransform>();
    rt.sizeDelta = {200, 70};
    rt.anchorMin = rt.anchorMax = {0, 0};
    game::FloatingText& number = root.AddComponent<game::FloatingText>();
    Text& text = Label(root.transform(), "Text", "", kDamageTextSize, {200, 70});
    text.fontStyle = FontStyle::Bold;
    // A dark rim: a red number must read over a red shirt and a sunlit street alike.
    Outline& rim = text.gameObject().AddComponent<Outline>();
    rim.effectColor = {0, 0, 0, 0.85f};
    rim.effectDistance = {2, -2};
    number.FloatText = text;
    // Fades while it floats, then removes itself.
    TweenAnimation& fade = text.gameObject().AddComponent<TweenAnimation>();
    fade.animationType = TweenAnimation::AnimationType::Fade;
    fade.endValueFloat = 0;
    fade.delay = 0.5f;
    fade.duration = 0.6f;
    fade.onComplete.AddListener(&number, [&number] { number.Deactive(); });
    return number;
}

// --- Canvases ---

struct ControlSets
{
    GameObject* ground = nullptr;
    GameObject* fly = nullptr;
    GameObject* interact = nullptr;
};

// The touch controls show while fingers play and hide while keys, mouse or a gamepad do, through a
// group of their own: the HUD's fading of the controls group and its control sets stay untouched.
class TouchControlsVisibility : public Component
{
public:
    Ref<CanvasGroup> group;

    void Update() override
    {
        CanvasGroup* g = group.Get();
        if (!g) return;
        const bool touch = Input::TouchInUse();
        g->alpha = touch ? 1.0f : 0.0f;
        g->blocksRaycasts = touch;
    }
};

// Keeps the top strip (task list, health, coins, hint and pause) readable under a top banner: each
// piece under the banner moves down by its height while it shows and back when it goes.
class BannerClearance : public Component
{
public:
    void Add(RectTransform& item) { m_items.push_back({item, item.anchoredPosition.y}); }

    void LateUpdate() override
    {
        const Canvas* canvas = GetComponent<Canvas>();
        if (!canvas) return;
        const float scale = std::max(canvas->scaleFactor, 1e-4f);
        for (auto& [item, top] : m_items)
            if (RectTransform* rt = item.Get())
            {
                // Moving down leaves the columns it spans as they were.
                const Rect span = rt->GetWorldRect();
                rt->anchoredPosition.y = top - vendor::BannerOverlay::TopCover(span.x, span.XMax()) / scale;
            }
    }

private:
    struct Item
    {
        Ref<RectTransform> rect;
        float top = 0;
    };
    std::vector<Item> m_items;
};

ControlSets BuildControls(Transform& canvas)
{
    RectTransform& touch = DefaultControls::CreateRect("TouchControls", canvas);
    touch.Stretch();
    touch.gameObject().AddComponent<TouchControlsVisibility>().group =
        touch.gameObject().AddComponent<CanvasGroup>();
    Transform& root = touch.transform();
    // Drags on empty screen turn the camera, so the pad lies behind every other control.
    OnScreenLookPad& look = DefaultControls::CreateLookPad("LookPad", root, {0, 0});
    look.rectTransform().Stretch();
    OnScreenStick& stick = DefaultControls::CreateStick("Stick", root, 280);
    PinWidget(stick, {0, 0}, {kMargin + 40, kMargin + 40});

    auto button = [](Transform& parent, const char* name, const char* input, const char* label, float size,
                     Vector2 offset)
    {
        OnScreenButton& b = DefaultControls::CreateOnScreenButton(name, parent, input, label, size);
        PinWidget(b, {1, 0}, offset);
    };
    RectTransform& ground = DefaultControls::CreateRect("GroundControls", root);
    ground.Stretch();
    button(ground.transform(), "Attack", "Fire1", "Attack", 170, {-kMargin - 40, kMargin + 40});
    button(ground.transform(), "Jump", "Jump", "Jump", 130, {-kMargin - 250, kMargin + 30});
    button(ground.transform(), "Run", "Run", "Run", 120, {-kMargin - 60, kMargin + 250});
    button(ground.transform(), "Interact", "Interact", "Use", 120, {-kMargin - 250, kMargin + 210});
    // Offered only while something usable is hovered, so published from its set, which stays on.
    GameObject& interact = ground.transform().Find("Interact")->gameObject();
    auto& interactPublisher = ground.gameObject().AddComponent<game::TransformVarSet>();
    interactPublisher.AutoRemoveOnDisable = false;
    interactPublisher.Reference = interact.transform();
    interactPublisher.Hook = hero::ActionButtonVariable();
    interact.SetActive(false);

    RectTransform& fly = DefaultControls::CreateRect("FlyControls", root);
    fly.Stretch();
    button(fly.transform(), "Attack", "Fire1", "Attack", 170, {-kMargin - 40, kMargin + 40});
    button(fly.transform(), "Boost", "Run", "Boost", 130, {-kMargin - 250, kMargin + 30});
    button(fly.transform(), "Up", "FlyUp", "Up", 110, {-kMargin - 60, kMargin + 250});
    button(fly.transform(), "Down", "FlyDown", "Down", 110, {-kMargin - 230, kMargin + 200});
    return {&ground.gameObject(), &fly.gameObject(), &interact};
}

void BuildTaskList(Transform& root, game::QuestUIManager& tasks)
{
    Image& panel =
        DefaultControls::CreatePanel("TaskList", root, kTaskListSize, {0.06f, 0.07f, 0.12f, 0.55f});
    root.gameObject().AddComponent<BannerClearance>().Add(PinWidget(panel, {0, 1}, {kMargin, -kMargin}));
    Text& header =
        Label(panel.transform(), "Objective", "", 36, {kTaskListSize.x - 40, 50}, TextAnchor::MiddleLeft);
    header.fontStyle = FontStyle::Bold;
    header.color = flowui::kGold;
    PinWidget(header, {0, 1}, {20, -12});
    RectTransform& container =
        DefaultControls::CreateRect("Tasks", panel.transform(), {kLineSize.x, kLineSize.y * 2});
    Pin(container, {0, 1}, {20, -72});

    tasks.objectiveText = header.gameObject().AddComponent<Typewriter>();
    tasks.questContainer = container.transform();
    tasks.questUIPrefab = QuestLineTemplate();
}

struct Buttons
{
    Ref<Button> pause;
    Ref<Button> resume;
    Ref<Button> hint;
};

// The HUD's own buttons the keys press.
struct HudButtons
{
    Button* pause;
    Button* hint;
};

HudButtons BuildHudGroup(Transform& root, game::UIManager& ui)
{
    BannerClearance& clearance = root.gameObject().AddComponent<BannerClearance>();
    // Markers fade with the HUD.
    RectTransform& markers = DefaultControls::CreateRect("Markers", root);
    markers.Stretch();
    markers.gameObject().AddComponent<HUDNavigationCanvas>();

    Button& pause =
        flowui::SoundButton("PauseButton", root, "II", {90, 90}, &ui, [&ui] { ui.PauseGame(true); });
    pause.GetComponent<Image>()->color = kGrey;
    clearance.Add(PinWidget(pause, {1, 1}, {-kMargin, -kMargin}));
    Button& hint = flowui::SoundButton("HintButton", root, "Hint", {180, 90}, &ui, [&ui] { ui.ShowHint(); });
    clearance.Add(PinWidget(hint, {1, 1}, {-kMargin - 110, -kMargin}));
    // The hint asks for a rewarded ad.
    Image& ad = DefaultControls::CreatePanel("AD", hint.transform(), {64, 36}, flowui::kGold);
    ad.raycastTarget = false;
    PinWidget(ad, {1, 1}, {10, 10});
    Text& adText = Label(ad.transform(), "Text", "AD", 24, {64, 36});
    adText.color = {0.1f, 0.1f, 0.1f, 1};
    adText.fontStyle = FontStyle::Bold;

    Image& coins = DefaultControls::CreatePanel("Coins", root, {240, 80});
    clearance.Add(PinWidget(coins, {1, 1}, {-kMargin - 320, -kMargin - 5}));
    Image& coin =
        DefaultControls::CreateImage("CoinIcon", coins.transform(), {46, 46}, Sprites::Knob(), flowui::kGold);
    coin.raycastTarget = false;
    PinWidget(coin, {0, 0.5f}, {14, 0});
    Text& balance = Label(coins.transform(), "CoinsText", "0", 36, {160, 66}, TextAnchor::MiddleRight);
    PinWidget(balance, {1, 0.5f}, {-16, 0});
    balance.gameObject().AddComponent<game::CoinsText>();

    // The hero's health, top centre; his health component takes it through the variable.
    Slider& health = DefaultControls::CreateBar("HealthBar", root, kHealthBarSize, kHealthFill);
    clearance.Add(PinWidget(health, {0.5f, 1}, {0, -kMargin}));
    Text& healthLabel = Label(health.transform(), "Label", "HEALTH", 24, {kHealthBarSize.x, kHealthBarSize.y});
    healthLabel.fontStyle = FontStyle::Bold;
    auto& healthPublisher = health.gameObject().AddComponent<game::TransformVarSet>();
    healthPublisher.Reference = health.transform();
    healthPublisher.Hook = hero::HealthSliderVariable();
    return {&pause, &hint};
}

// Shows the interact key beside the prompt while the on-screen interact button is offered and keys,
// not fingers, play.
class InteractKeyHint : public Component
{
public:
    Ref<GameObject> button;
    Ref<GameObject> badge;

    void Update() override
    {
        GameObject* b = badge.Get();
        if (!b) return;
        const bool show = button && button->ActiveSelf() && !Input::TouchInUse();
        if (b->ActiveSelf() != show) b->SetActive(show);
    }
};

Text& HudLine(Transform& root, const char* name, float size, Vector2 offset)
{
    Text& text = Label(root, name, "", size, {kPromptWidth, size * 1.6f});
    text.fontStyle = FontStyle::Bold;
    text.raycastTarget = false;
    text.gameObject().AddComponent<Outline>().effectColor = {0, 0, 0, 0.8f};
    PinWidget(text, {0.5f, 0}, offset);
    text.gameObject().AddComponent<Typewriter>();
    return text;
}

// The hover prompt low in the middle, the messages above it; the interaction system takes both.
void BuildInteractionTexts(Transform& root, GameObject& interactButton)
{
    Text& prompt = HudLine(root, "InteractText", kPromptSize, kPromptAt);
    auto& promptPublisher = prompt.gameObject().AddComponent<game::TransformVarSet>();
    promptPublisher.Reference = prompt.transform();
    promptPublisher.Hook = hero::InteractTextVariable();

    Text& message = HudLine(root, "MessageText", kPromptSize, kPromptAt + Vector2(0, kPromptSize * 2.2f));
    auto& messagePublisher = message.gameObject().AddComponent<game::TransformVarSet>();
    messagePublisher.Reference = message.transform();
    messagePublisher.Hook = hero::MessageTextVariable();

    Image& badge = DefaultControls::CreatePanel("InteractKey", root, {kPromptSize * 1.6f, kPromptSize * 1.6f},
                                                {0.95f, 0.95f, 0.95f, 0.9f});
    badge.raycastTarget = false;
    PinWidget(badge, {0.5f, 0}, kPromptAt - Vector2(0, kPromptSize * 1.9f));
    Text& key = Label(badge.transform(), "Key", "E", kPromptSize, {kPromptSize * 1.6f, kPromptSize * 1.6f});
    key.color = {0.1f, 0.1f, 0.1f, 1};
    key.fontStyle = FontStyle::Bold;
    badge.gameObject().SetActive(false);
    InteractKeyHint& hint = root.gameObject().AddComponent<InteractKeyHint>();
    hint.button = interactButton;
    hint.badge = badge.gameObject();
}

// A dimmed full-screen panel with a centred window, a title and a column of buttons.
struct Panel
{
    GameObject* object = nullptr;
    Transform* window = nullptr;
    float nextButtonY = 0;
};

// `rows`: the height of the rows below the title.
Panel MakePanel(Transform& root, const char* name, const char* title, Color titleColor, float rows)
{
    Image& dim = flowui::FullScreen(name, root, kDim);
    Image& window = DefaultControls::CreatePanel("Window", dim.transform(),
                                                 {kPanelWidth, kPanelTitle + rows + kPanelBottom});
    Text& heading = Label(window.transform(), "Title", title, 60, {kPanelWidth - 40, 90});
    heading.fontStyle = FontStyle::Bold;
    heading.color = titleColor;
    PinWidget(heading, {0.5f, 1}, {0, -30});
    return {&dim.gameObject(), &window.transform(), -kPanelTitle};
}

Button& PanelButton(Panel& panel, game::UIManager& ui, const char* name, const char* label, Color color,
                    std::function<void()> action)
{
    Button& b = flowui::SoundButton(name, *panel.window, label, kPanelButton, &ui, std::move(action));
    b.GetComponent<Image>()->color = color;
    PinWidget(b, {0.5f, 1}, {0, panel.nextButtonY});
    panel.nextButtonY -= kPanelButton.y + kRowGap;
    return b;
}

Slider& SensitivitySlider(Panel& panel)
{
    Text& label = Label(*panel.window, "SensitivityLabel", "", 28, {kPanelButton.x, 40});
    PinWidget(label, {0.5f, 1}, {0, panel.nextButtonY});
    Slider& slider = DefaultControls::CreateSlider("SensitivitySlider", *panel.window, {kPanelButton.x, 44});
    PinWidget(slider, {0.5f, 1}, {0, panel.nextButtonY - 50});
    slider.minValue = game::UIManager::kCameraSensitivityMin;
    slider.onValueChanged.AddListener(&label,
                                      [&label](float v)
                                      {
                                          char buf[48];
                                          std::snprintf(buf, sizeof buf, "Camera sensitivity %.1f", v);
                                          label.text = buf;
                                      });
    return slider;
}

// Height of `buttons` button rows, and of the slider row.
float Rows(int buttons)
{
    return static_cast<float>(buttons) * (kPanelButton.y + kRowGap) - kRowGap;
}
constexpr float kSliderRow = 94;

void BuildPanels(Transform& root, game::UIManager& ui, Buttons& keys)
{
    Panel pause = MakePanel(root, "PausePanel", "PAUSED", flowui::kGold, Rows(4) + kRowGap + kSliderRow);
    keys.resume = PanelButton(pause, ui, "ResumeButton", "RESUME", kGreen, [&ui] { ui.PauseGame(false); });
    PanelButton(pause, ui, "RestartButton", "RESTART QUEST", DefaultControls::kButtonColor,
                [&ui] { ui.RestartCurrentQuest(); });
    PanelButton(pause, ui, "HomeButton", "START SCREEN", kRed, [&ui] { ui.GoToStartScreen(); });
    // The form freezes the game itself and resumes it when dismissed, so the pause ends first.
    PanelButton(pause, ui, "PrivacyButton", "PRIVACY OPTIONS", kGrey, [&ui] {
        ui.PauseGame(false);
        if (auto* consent = TovikAds::GDPRManager::Instance()) consent->ShowPolicy();
    });
    ui.cameraSensitivitySlider = SensitivitySlider(pause);
    pause.object->SetActive(false);
    // While paused, the native banner takes the banner's place.
    pause.object->AddComponent<TovikAds::NativeAdsController>();
    ui.pausePanel = pause.object;

    Panel complete = MakePanel(root, "QuestCompletePanel", "QUEST COMPLETE", kTickDone, Rows(3));
    PanelButton(complete, ui, "NextQuestButton", "NEXT QUEST", kGreen, [&ui] { ui.NextQuest(); });
    PanelButton(complete, ui, "RestartButton", "PLAY AGAIN", DefaultControls::kButtonColor,
                [&ui] { ui.RestartCurrentQuest(); });
    PanelButton(complete, ui, "HomeButton", "START SCREEN", kRed, [&ui] { ui.GoToStartScreen(); });
    ui.questCompletePanel = complete.object;

    Panel failed = MakePanel(root, "QuestFailedPanel", "QUEST FAILED", {0.9f, 0.3f, 0.3f, 1}, Rows(2));
    PanelButton(failed, ui, "RestartButton", "TRY AGAIN", kGreen, [&ui] { ui.RestartCurrentQuest(); });
    PanelButton(failed, ui, "HomeButton", "START SCREEN", kRed, [&ui] { ui.GoToStartScreen(); });
    failed.object->SetActive(false);
    ui.questFailedPanel = failed.object;
}

// Desktop keys for the HUD's buttons, which a captured pointer cannot click: "Pause" opens the
// pause panel while the HUD is live and resumes while it is open; "Hint" presses the hint button.
class HudKeys : public Component
{
public:
    Ref<game::UIManager> ui;
    Buttons buttons;

    void Update() override
    {
        if (!ui) return;
        if (Input::GetButtonDown("Hint") && !ui->_isFocused) Click(buttons.hint);
        // The controls help opens over the pause panel, so play stops while it is read.
        if (Input::GetButtonDown("Help") && !ui->_isFocused) Click(buttons.pause);
        // The back key closes an open menu first; the menu sees to that itself.
        if (!Input::GetButtonDown("Pause") || game::MenuOverlay::AnyOpen()) return;
        const bool paused = ui->pausePanel && ui->pausePanel->ActiveInHierarchy();
        if (paused)
            Click(buttons.resume);
        else if (!ui->_isFocused)
            Click(buttons.pause);
    }

private:
    static void Click(const Ref<Button>& button)
    {
        if (button && button->gameObject().ActiveInHierarchy() && button->interactable)
            button->onClick.Invoke();
    }
};
} // namespace

std::shared_ptr<const Template<game::QuestUI>> QuestLineTemplate()
{
    static const auto line = std::make_shared<const Template<game::QuestUI>>("QuestLine", BuildQuestLine);
    return line;
}

std::shared_ptr<const Template<game::FloatingText>> DamageTextTemplate()
{
    static const auto number =
        std::make_shared<const Template<game::FloatingText>>("DamageText", BuildDamageText);
    return number;
}

void BuildGameplayHud()
{
    GameObject& services = GameObject::Create("HUDServices");
    game::UIManager& ui = services.AddComponent<game::UIManager>();
    game::QuestUIManager& tasks = services.AddComponent<game::QuestUIManager>();
    ui.damageText = DamageTextTemplate();

    CanvasGroup& controls = GroupCanvas("ControlsCanvas", kFirstSortingOrder);
    const ControlSets sets = BuildControls(controls.transform());
    ui.controlsCanvasGroup = controls;
    ui.groundControls = {sets.ground};
    ui.flyControls = {sets.fly};

    CanvasGroup& quest = GroupCanvas("QuestCanvas", kFirstSortingOrder + 1);
    BuildTaskList(quest.transform(), tasks);
    ui.questCanvasGroup = quest;

    CanvasGroup& hudGroup = GroupCanvas("HUDCanvas", kFirstSortingOrder + 2);
    const HudButtons hudButtons = BuildHudGroup(hudGroup.transform(), ui);
    BuildInteractionTexts(hudGroup.transform(), *sets.interact);
    // Always shown, on touch and desktop alike: they carry the uses, timers and ad badges.
    hero::BuildAbilityButtons(hudGroup.transform());
    ui.hudCanvasGroup = hudGroup;

    // Above the dialogue box, so a quest panel that opens mid-conversation stays clickable.
    Canvas& panels = flowui::OverlayCanvas("PanelsCanvas", kFirstSortingOrder + 4);
    HudKeys& keys = services.AddComponent<HudKeys>();
    keys.ui = ui;
    keys.buttons.pause = *hudButtons.pause;
    keys.buttons.hint = *hudButtons.hint;
    BuildPanels(panels.transform(), ui, keys.buttons);
    panels.gameObject().AddComponent<BannerClearance>().Add(BuildForcedAdTimer(panels.transform()));
    BuildDialogueBox(services, kFirstSortingOrder + 3);
}
} // namespace content
