/*
 * Builds the settings and controls menus in code and opens them by name. BuildMenuOverlays creates
 * the GameSettings component first, since the settings menu reads and writes through it; the
 * controls menu only reads the input bindings. The widgets are filled in by listeners on the
 * menu's show event, and a user's change goes straight to GameSettings or, for a key, starts a
 * rebind there. Those listeners outlive the building functions, so they capture copies and Ref
 * handles, tested before use, rather than references to locals.
 */
#include "content/scenes/MenuOverlays.h"

#include "content/scenes/FlowUi.h"
#include "flow/GameSettings.h"
#include "flow/MenuOverlay.h"
#include "quests/UIManager.h"

#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace content
{
using namespace platform;
using flowui::Pin;

namespace
{
// --- Tunables ---
// Over the HUD's panels, under the loading panel and the flash.
constexpr int kSettingsOrder = 60;
// One above the settings, so the controls window is drawn over them if both are open.
constexpr int kControlsOrder = 61;
constexpr Color kDim{0, 0, 0, 0.7f};
constexpr Color kWindow{0.07f, 0.08f, 0.13f, 0.97f};
constexpr Vector2 kWindowSize{1640, 980};
constexpr float kRow = 62;
// Every binding row and the reset button fit above the close button.
constexpr float kBindingRow = 44;
constexpr float kLabelSize = 28;
constexpr Vector2 kSmallButton{90, 52};
constexpr Vector2 kWideButton{300, 80};
// Choices of the picture overrides; 0 is the device's own choice.
constexpr float kRenderScales[] = {0, 0.5f, 0.67f, 0.75f, 1.0f};
constexpr int kFrameRates[] = {0, 30, 60, 120};

// Controls the settings can remap: (binding, negative direction, label).
struct Remappable
{
    const char* name;
    // Picks the side of a binding: false the positive keys, true the negative ones. Vertical and
    // Horizontal therefore take two rows each, a button such as Jump one.
    bool negative;
    const char* label;
};
constexpr Remappable kRemappable[] = {
    {"Vertical", false, "Move forward"}, {"Vertical", true, "Move back"},   {"Horizontal", true, "Move left"},
    {"Horizontal", false, "Move right"}, {"Jump", false, "Jump"},          {"Fire1", false, "Attack"},
    {"Run", false, "Run / Boost"},       {"Interact", false, "Interact"},  {"Block", false, "Block"},
    {"Fly", false, "Fly"},               {"FlyUp", false, "Fly up"},       {"FlyDown", false, "Fly down"},
    {"Hint", false, "Hint"},             {"Pause", false, "Pause"},        {"Help", false, "Show controls"},
};

Text& Label(Transform& parent, const std::string& name, const std::string& text, float size, Vector2 box,
            TextAnchor align = TextAnchor::MiddleLeft)
{
    return DefaultControls::CreateText(name, parent, text, size, box, align);
}

// A dimmed screen with a centred window and a title; returns the window.
Transform& MenuWindow(Transform& canvas, game::MenuOverlay& menu, const char* title)
{
    Image& dim = flowui::FullScreen("Menu", canvas, kDim);
    Image& window = DefaultControls::CreatePanel("Window", dim.transform(), kWindowSize, kWindow);
    Text& heading = Label(window.transform(), "Title", title, 56, {kWindowSize.x - 80, 80}, TextAnchor::MiddleCenter);
    heading.fontStyle = FontStyle::Bold;
    heading.color = flowui::kGold;
    Pin(heading.rectTransform(), {0.5f, 1}, {0, -24});
    Button& close = flowui::SoundButton("CloseButton", window.transform(), "CLOSE", kWideButton, &menu,
                                        [m = Ref<game::MenuOverlay>(menu)] {
                                            if (m) m->Hide();
                                        });
    Pin(close.rectTransform(), {0.5f, 0}, {0, 30});
    // The dimmed layer is the menu's panel, so the backdrop and its child window are switched as
    // one.
    menu.panel = dim.gameObject();
    return window.transform();
}

std::string Joined(const std::vector<InputHelpLine>& lines, std::string InputHelpLine::*field)
{
    std::string out;
    // An empty field still yields a line, since the columns are matched by line number: fields
    // "E", "" and "F" come out as E, - and F.
    for (const InputHelpLine& l : lines) out += (l.*field).empty() ? "-\n" : l.*field + "\n";
    return out;
}

void BuildControls(Transform& root)
{
    Canvas& canvas = flowui::OverlayCanvas("ControlsCanvas", kControlsOrder, &root);
    auto& menu = canvas.gameObject().AddComponent<game::MenuOverlay>();
    menu.menuName = kControlsMenu;
    menu.toggleInput = "Help";
    Transform& window = MenuWindow(canvas.transform(), menu, "CONTROLS");

    // Three columns from the bindings as they are now, remapped or not.
    struct Column
    {
        const char* heading;
        // In units of the 1640 wide window: the columns span 60 to 580, 600 to 1160 and 1180 to
        // 1580, leaving 20 between neighbours.
        float x, width;
        std::string InputHelpLine::*field;
    };
    const Column columns[] = {{"Action", 60, 520, &InputHelpLine::action},
                              {"Keyboard and mouse", 600, 560, &InputHelpLine::keyboard},
                              {"Gamepad", 1180, 400, &InputHelpLine::gamepad}};
    std::vector<std::pair<Ref<Text>, std::string InputHelpLine::*>> bodies;
    for (const Column& c : columns)
    {
        Text& head = Label(window, std::string(c.heading) + "Heading", c.heading, 32, {c.width, 50});
        head.fontStyle = FontStyle::Bold;
        Pin(head.rectTransform(), {0, 1}, {c.x, -120});
        Text& body = Label(window, std::string(c.heading) + "Lines", "", 26, {c.width, 660}, TextAnchor::UpperLeft);
        body.lineSpacing = 1.1f;
        Pin(body.rectTransform(), {0, 1}, {c.x, -180});
        bodies.emplace_back(body, c.field);
    }
    // The column texts stay empty until the menu is shown; reading the bindings then, not while
    // building, brings in keys changed in the settings since the last time.
    menu.onShow.AddListener(&menu, [bodies] {
        const std::vector<InputHelpLine> lines = Input::Help();
        for (const auto& [text, field] : bodies)
            if (text) text->text = Joined(lines, field);
    });
}

// --- Settings ---

/// One row: a label on the left of the column, its control beside it.
struct Rows
{
    Transform* window;
    float x;
    // Top edge of the next free row; negative because offsets run down from the window's top.
    float y = -130;
    Text& Next(const std::string& name, const std::string& label, float width = 330)
    {
        Text& t = Label(*window, name + "Label", label, kLabelSize, {width, 50});
        Pin(t.rectTransform(), {0, 1}, {x, y});
        // `y` moves on as soon as the label is placed, so a control for the same row goes to y +
        // kRow: the first label sits at -130, y is then -192, and -192 + 62 is -130 again.
        y -= kRow;
        return t;
    }
};

std::string Percent(float v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::lround(v * 100)));
    return buf;
}

// "<  value  >" choosing one of `count` values; `show` names value i.
void Stepper(Transform& window, game::MenuOverlay& menu, Vector2 at, int count, std::function<int()> current,
             std::function<void(int)> choose, std::function<std::string(int)> show)
{
    // From `at.x` the left button takes 0 to 90, the value 100 to 320 and the right button 330 to
    // 420, which leaves 10 on either side of the text.
    Text& value = Label(window, "Value", "", kLabelSize, {220, 50}, TextAnchor::MiddleCenter);
    Pin(value.rectTransform(), {0, 1}, {at.x + kSmallButton.x + 10, at.y});
    const Ref<Text> valueRef(value);
    auto refresh = [valueRef, current, show] {
        if (valueRef) valueRef->text = show(current());
    };
    auto step = [count, current, choose, refresh](int by) {
        // Adding `count` keeps the sum from going negative, as the remainder would then be
        // negative too: from entry 0 of 5, a step of -1 gives 4. `count` must not be 0.
        choose((current() + by + count) % count);
        refresh();
    };
    Button& less = flowui::SoundButton("Less", window, "<", kSmallButton, &menu, [step] { step(-1); });
    Pin(less.rectTransform(), {0, 1}, {at.x, at.y});
    Button& more = flowui::SoundButton("More", window, ">", kSmallButton, &menu, [step] { step(1); });
    Pin(more.rectTransform(), {0, 1}, {at.x + kSmallButton.x + 240, at.y});
    menu.onShow.AddListener(&menu, refresh);
}

template <class T, size_t N> int IndexOf(const T (&values)[N], T v)
{
    // Floats are compared exactly, which fits values taken from the same table. A value not in it
    // counts as entry 0, the device's own choice.
    for (size_t i = 0; i < N; ++i)
        if (values[i] == v) return static_cast<int>(i);
    return 0;
}

std::string KeyText(const Remappable& r)
{
    const InputBinding* b = Input::Bindings().Find(r.name);
    if (!b) return "-";
    const auto& keys = r.negative ? b->negative : b->positive;
    const auto& pads = r.negative ? b->gamepadNegative : b->gamepadPositive;
    // Only the first key and the first gamepad button are shown, though a binding may list more. A
    // dash stands for no key; without a gamepad button the part after the slash is dropped.
    std::string text = keys.empty() ? std::string("-") : std::string(KeyName(keys.front()));
    if (!pads.empty()) text += "  /  " + std::string(GamepadButtonName(pads.front()));
    return text;
}

void BuildSettings(Transform& root, game::GameSettings& settings)
{
    Canvas& canvas = flowui::OverlayCanvas("SettingsCanvas", kSettingsOrder, &root);
    auto& menu = canvas.gameObject().AddComponent<game::MenuOverlay>();
    menu.menuName = kSettingsMenu;
    Transform& window = MenuWindow(canvas.transform(), menu, "SETTINGS");
    const Ref<game::GameSettings> s(settings);

    Rows left{&window, 60};
    // Captures by reference, which holds only because it is called inside this function; the
    // listeners it adds take copies of `get`, `set`, `show` and the handles.
    auto slider = [&](const std::string& name, const std::string& label, float lo, float hi,
                      std::function<float()> get, std::function<void(float)> set, std::function<std::string(float)> show) {
        left.Next(name, label);
        Slider& sl = DefaultControls::CreateSlider(name, window, {300, 40});
        // Five units lower than the label's top: the slider is 40 high and the label 50, so their
        // middles line up.
        Pin(sl.rectTransform(), {0, 1}, {400, left.y + kRow - 5});
        sl.minValue = lo;
        sl.maxValue = hi;
        Text& value = Label(window, name + "Value", "", kLabelSize, {110, 50});
        Pin(value.rectTransform(), {0, 1}, {720, left.y + kRow});
        const Ref<Text> valueRef(value);
        const Ref<Slider> sliderRef(sl);
        sl.onValueChanged.AddListener(&sl, [set, show, valueRef](float v) {
            set(v);
            if (valueRef) valueRef->text = show(v);
        });
        // Setting the value with notification would write it back to the settings each time the
        // menu opens. As the change listener is not called, the text has to be refreshed here as
        // well.
        menu.onShow.AddListener(&menu, [get, show, valueRef, sliderRef] {
            if (sliderRef) sliderRef->SetValueWithoutNotify(get());
            if (valueRef) valueRef->text = show(get());
        });
    };
    slider("Sensitivity", "Camera sensitivity", game::UIManager::kCameraSensitivityMin,
           game::UIManager::kCameraSensitivityMax, [s] { return s ? s->CameraSensitivity() : 0.0f; },
           [s](float v) { if (s) s->SetCameraSensitivity(v); },
           [](float v) {
               char buf[16];
               std::snprintf(buf, sizeof buf, "%.1f", v);
               return std::string(buf);
           });

    left.Next("InvertLook", "Invert look");
    Toggle& invert = DefaultControls::CreateToggle("InvertToggle", window, "", {60, 50});
    Pin(invert.rectTransform(), {0, 1}, {400, left.y + kRow});
    const Ref<Toggle> invertRef(invert);
    invert.onValueChanged.AddListener(&invert, [s](bool on) { if (s) s->SetInvertLook(on); });
    menu.onShow.AddListener(&menu, [s, invertRef] {
        if (s && invertRef) invertRef->SetIsOnWithoutNotify(s->InvertLook());
    });

    slider("Music", "Music volume", 0, 1, [s] { return s ? s->MusicVolume() : 0.0f; },
           [s](float v) { if (s) s->SetMusicVolume(v); }, Percent);
    slider("Effects", "Effects volume", 0, 1, [s] { return s ? s->EffectsVolume() : 0.0f; },
           [s](float v) { if (s) s->SetEffectsVolume(v); }, Percent);

    left.Next("RenderScale", "Render scale");
    // The settings are given the value itself, not its place in the table, so the steppers use
    // IndexOf on reading and the table on writing. Entries can be added or reordered as long as
    // the 0 stays first.
    Stepper(window, menu, {400, left.y + kRow}, static_cast<int>(std::size(kRenderScales)),
            [s] { return s ? IndexOf(kRenderScales, s->RenderScaleOverride()) : 0; },
            [s](int i) { if (s) s->SetRenderScaleOverride(kRenderScales[i]); },
            [](int i) { return i == 0 ? std::string("Device") : Percent(kRenderScales[i]); });
    left.Next("FrameRate", "Frame-rate cap");
    Stepper(window, menu, {400, left.y + kRow}, static_cast<int>(std::size(kFrameRates)),
            [s] { return s ? IndexOf(kFrameRates, s->FrameRateOverride()) : 0; },
            [s](int i) { if (s) s->SetFrameRateOverride(kFrameRates[i]); },
            [](int i) { return i == 0 ? std::string("Device") : std::to_string(kFrameRates[i]) + " fps"; });

    // Controls: click a row, then press the new key or gamepad button.
    Text& controls = Label(window, "ControlsHeading", "Controls (click, then press a key or button)", 30, {760, 50});
    controls.fontStyle = FontStyle::Bold;
    Pin(controls.rectTransform(), {0, 1}, {880, -120});
    std::vector<std::function<void()>> refreshers;
    float y = -180;
    for (const Remappable& r : kRemappable)
    {
        Text& label = Label(window, std::string(r.label) + "Label", r.label, 26, {260, kBindingRow - 4});
        Pin(label.rectTransform(), {0, 1}, {880, y});
        // The button's text does not exist until the button does, yet `refresh` and the click
        // handler, both made earlier, need it. They share this empty slot, which is filled once
        // the button is created; a plain Ref would be copied while still empty.
        auto keyText = std::make_shared<Ref<Text>>();
        auto refresh = [keyText, r] {
            if (*keyText) (*keyText)->text = KeyText(r);
        };
        Button& key = flowui::SoundButton(std::string(r.label) + "Key", window, "", {440, kBindingRow - 4}, &menu,
                                          [s, keyText, r, refresh] {
                                              // While one row waits for a key, clicks on the rows
                                              // are ignored before any text is changed.
                                              if (!s || s->Rebinding()) return;
                                              if (*keyText) (*keyText)->text = "press a key...";
                                              s->BeginRebind(r.name, r.negative, refresh);
                                          });
        Pin(key.rectTransform(), {0, 1}, {1150, y});
        *keyText = key.transform().Find("Text")->gameObject().GetComponent<Text>();
        menu.onShow.AddListener(&menu, refresh);
        refreshers.push_back(refresh);
        y -= kBindingRow;
    }
    // Made after the loop because the listener copies `refreshers` as it stands; a row added later
    // would not be rewritten on reset. Resetting comes before refreshing, as each refresh reads
    // the bindings.
    Button& reset = flowui::SoundButton("ResetControls", window, "RESET CONTROLS", {360, 60}, &menu,
                                        [s, refreshers] {
                                            if (s) s->ResetControls();
                                            for (const auto& r : refreshers) r();
                                        });
    // Fifteen rows of 44 bring y from -180 to -840, so the button starts at -850.
    Pin(reset.rectTransform(), {0, 1}, {1150, y - 10});
}
} // namespace

void BuildMenuOverlays(Transform& root)
{
    GameObject& services = GameObject::Create("Menus", root);
    game::GameSettings& settings = services.AddComponent<game::GameSettings>();
    BuildSettings(services.transform(), settings);
    BuildControls(services.transform());
}

void OpenMenu(const char* name)
{
    // An unknown name, or a call before the overlays are built, does nothing.
    if (game::MenuOverlay* menu = game::MenuOverlay::Find(name)) menu->Show();
}
} // namespace content
