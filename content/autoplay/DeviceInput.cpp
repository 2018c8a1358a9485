#include "content/autoplay/DeviceInput.h"

#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/vendor/NativePopup.h"

#include <cmath>

namespace content
{
using namespace platform;

namespace
{
/// A move input past this presses its key: the eight key directions split the circle evenly
/// (sin 22.5 degrees).
constexpr float kKeyThreshold = 0.383f;

// Where a finger or the mouse would tap the element: its rectangle's centre on the screen.
std::optional<Vector2> ScreenCentre(std::string_view path)
{
    GameObject* target = GameObject::Find(path);
    if (!target || !target->ActiveInHierarchy()) return std::nullopt;
    RectTransform* rt = target->GetComponent<RectTransform>();
    Canvas* canvas = target->GetComponentInParent<Canvas>();
    if (!rt || !canvas) return std::nullopt;
    Vector2 screen;
    if (!UISystem::CentreOnScreen(canvas->RootCanvas(), *rt, screen)) return std::nullopt;
    return screen;
}
} // namespace

std::optional<KeyCode> DeviceInput::Key(std::string_view name, bool negative)
{
    const InputBinding* b = Input::Bindings().Find(name);
    if (b && b->invert) negative = !negative;
    const std::vector<KeyCode>* keys = b ? &(negative ? b->negative : b->positive) : nullptr;
    if (keys && !keys->empty()) return keys->front();
    Diagnostics::ErrorOnce("autoplay: no key or mouse button is bound to " + std::string(negative ? "-" : "") +
                           std::string(name));
    return std::nullopt;
}

void DeviceInput::Tap(KeyCode key) { m_taps.try_emplace(key, false); }

void DeviceInput::Press(std::string_view name)
{
    if (const auto key = Key(name)) Tap(*key);
}

void DeviceInput::Hold(std::string_view name)
{
    if (const auto key = Key(name)) m_holds.insert(*key);
}

void DeviceInput::Release(std::string_view name)
{
    if (const auto key = Key(name)) m_holds.erase(*key);
}

void DeviceInput::Move(float forward, float right)
{
    for (KeyCode k : m_moveKeys) m_holds.erase(k);
    m_moveKeys.clear();
    const auto side = [this](const char* name, float value)
    {
        if (std::fabs(value) < kKeyThreshold) return;
        if (const auto key = Key(name, value < 0)) m_moveKeys.push_back(*key);
    };
    side("Vertical", forward);
    side("Horizontal", right);
    m_holds.insert(m_moveKeys.begin(), m_moveKeys.end());
}

void DeviceInput::Turn(float rate) { m_turn = rate; }

void DeviceInput::Click(std::string_view path)
{
    const std::optional<Vector2> centre = ScreenCentre(path);
    if (!centre)
    {
        Log::Warning("autoplay: nothing on screen at '" + std::string(path) + "' to click");
        return;
    }
    Input::Feed(InputEvent::MouseMove(*centre, *centre - m_pointer));
    m_pointer = *centre;
    Tap(KeyCode::Mouse0);
}

// The HUD's hint button cannot be clicked while the mouse looks around: its key is what a person uses.
void DeviceInput::AskHint() { Press("Hint"); }

void DeviceInput::AnswerDialog(int index)
{
    const auto open = vendor::NativePopup::Get().Open();
    if (open.empty() || index < 0 || index >= static_cast<int>(open.back().buttons.size())) return;
    Click("NativePopup/Blocker/Panel/" + open.back().buttons[static_cast<size_t>(index)]);
}

void DeviceInput::EndFrame()
{
    std::set<KeyCode> want = m_holds;
    for (auto it = m_taps.begin(); it != m_taps.end();)
    {
        // Down for one frame; a key still down from before is let go first.
        if (it->second)
        {
            it = m_taps.erase(it);
            continue;
        }
        if (!m_down.contains(it->first))
        {
            it->second = true;
            want.insert(it->first);
        }
        ++it;
    }
    for (KeyCode k : m_down)
        if (!want.contains(k)) Input::Feed(InputEvent::Key(k, false));
    // Held keys are said again each frame: the window losing focus lets everything go.
    for (KeyCode k : want) Input::Feed(InputEvent::Key(k, true));
    m_down = std::move(want);

    if (m_turn == 0) return;
    const InputBinding* look = Input::Bindings().Find("Mouse X");
    if (!look) return;
    if (!look->mouseAxis || *look->mouseAxis == MouseAxis::ScrollWheel || look->mouseSensitivity <= 0)
    {
        Diagnostics::ErrorOnce("autoplay: the mouse does not turn the camera (Mouse X has no mouse axis)");
        return;
    }
    // The look input is read once per physics step; the motion of a frame is spread over its steps.
    const float steps = std::max(1.0f, Time::DeltaTime() / Time::FixedDeltaTime());
    const float pixels = m_turn * steps / look->mouseSensitivity * (look->invert ? -1.0f : 1.0f);
    const Vector2 delta = *look->mouseAxis == MouseAxis::X ? Vector2(pixels, 0) : Vector2(0, pixels);
    Input::Feed(InputEvent::MouseMove(m_pointer, delta));
}
} // namespace content
