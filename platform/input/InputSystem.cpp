/*
 * Merges keyboard, mouse, gamepad, touch, virtual and scripted input into one state per name that
 * is frozen once a frame. Feed gathers events between frames as held flags, edges, summed motion
 * and fingers. OnInput, run in the Input phase, turns these into the frame's key, pad, mouse and
 * touch state and then calls FreezeName for each name, which builds on that state and so comes
 * last. The reading methods look at the frozen results, so events fed later show up only after the
 * next freeze; AxisForStep also uses up motion.
 */
#include "platform/input/InputSystem.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace platform
{
namespace
{
/// Edges of a combined state: a press and release between two frames still reads as both.
template <class F>
F Combine(const F& previous, bool heldNow, bool pressedSince)
{
    // A tap between two frames (previous up, now up, pressed since) gives down and up together
    // with held false. A key held before that is let go and pressed again within one frame gives
    // no edge at all.
    F f;
    f.held = heldNow;
    f.down = !previous.held && (heldNow || pressedSince);
    f.up = previous.held ? !heldNow : (pressedSince && !heldNow);
    return f;
}

// Picks by size and keeps the sign; on a tie `a` wins, so Larger(1, -1) is 1.
float Larger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

float DeadZone(float v, float zone)
{
    const float m = std::fabs(v);
    if (m <= zone) return 0;
    // Rescales the travel beyond the zone so the value grows from 0 instead of jumping at the
    // edge: with a zone of 0.19, 0.595 gives (0.595 - 0.19) / 0.81 = 0.5.
    return std::copysign(std::min(1.0f, (m - zone) / (1.0f - zone)), v);
}

float SmoothKeys(float current, float target, const InputBinding& b, float dt)
{
    if (target == 0) return math::MoveTowards(current, 0, b.gravity * dt);
    // With sensitivity 3 and a step of 0.1 s, going from -0.6 toward 1 gives 0.3 with snap and
    // -0.3 without.
    if (b.snap && current * target < 0) current = 0;
    return math::MoveTowards(current, target, b.sensitivity * dt);
}
} // namespace

void InputSystem::Source::Set(bool down)
{
    // A repeated down for a held key makes no new edge. The edge flags outlive the held flag until
    // the frame clears them, which is how a short tap is still seen.
    if (down == held) return;
    held = down;
    (down ? pressed : released) = true;
}

InputSystem::InputSystem() : m_bindings(InputBindings::Defaults())
{
    m_bindings.ApplyFile(SettingsPath());
    // Creates a state for each bound name up front, since Known accepts only names that have one.
    for (const auto& b : m_bindings.All()) Name(b.name);
}

std::string InputSystem::SettingsPath()
{
    return (std::filesystem::path(Application::PersistentDataPath()) / "input.json").string();
}

void InputSystem::SetBindings(InputBindings bindings)
{
    m_bindings = std::move(bindings);
    // States of names missing from the new table stay; they remain readable and can still be fed
    // by virtual or scripted input.
    for (const auto& b : m_bindings.All()) Name(b.name);
}

InputSystem::NameState& InputSystem::Name(std::string_view name)
{
    auto it = m_names.find(name);
    if (it == m_names.end()) it = m_names.emplace(std::string(name), NameState{}).first;
    return it->second;
}

InputSystem::NameState* InputSystem::Known(std::string_view name)
{
    auto it = m_names.find(name);
    if (it != m_names.end()) return &it->second;
    // The insert succeeds only the first time, so a name polled each frame is logged once.
    if (m_reportedUnknown.insert(std::string(name)).second)
        Log::Error("Input: no axis or button named '" + std::string(name) + "'");
    return nullptr;
}

// --- Feeding ---

void InputSystem::Feed(const InputEvent& e)
{
    using T = InputEvent::Type;
    // This switch only decides whether touch is the device in use; the one below applies the
    // event. Event types left to the default do not change the flag.
    switch (e.type)
    {
    case T::TouchDown:
    case T::TouchMove:
    case T::TouchUp: m_touchInUse = true; break;
    case T::MouseMove:
    case T::KeyDown:
        // The window system's mouse made up from a touch is no sign of a mouse.
        if (e.device != InputEvent::kFromTouch) m_touchInUse = false;
        break;
    case T::GamepadButtonDown:
    case T::GamepadAxisMotion:
    case T::MouseWheel: m_touchInUse = false; break;
    default: break;
    }
    switch (e.type)
    {
    case T::KeyDown:
    case T::KeyUp:
        // The range check guards the array index.
        if (e.key != KeyCode::None && e.key < KeyCode::Count)
            m_keys[static_cast<size_t>(e.key)].Set(e.type == T::KeyDown);
        break;
    case T::MouseMove:
        m_mousePosition = e.position;
        // Several moves can arrive within a frame, so deltas add up while the position is simply
        // the latest.
        m_pendingMouseDelta += e.delta;
        break;
    case T::MouseWheel:
        m_pendingWheel += e.delta;
        break;
    case T::GamepadAdded:
        // Indexing creates the pad's entry; button and axis events do the same for a pad that was
        // not announced.
        m_pads[e.device];
        break;
    case T::GamepadRemoved:
        // Its held buttons read as released through the combined state's edges.
        m_pads.erase(e.device);
        break;
    case T::GamepadButtonDown:
    case T::GamepadButtonUp:
        if (e.button < GamepadButton::Count)
            m_pads[e.device].buttons[static_cast<size_t>(e.button)].Set(e.type == T::GamepadButtonDown);
        break;
    case T::GamepadAxisMotion:
        if (e.axis < GamepadAxis::Count)
        {
            const bool trigger = e.axis == GamepadAxis::LeftTrigger || e.axis == GamepadAxis::RightTrigger;
            m_pads[e.device].axes[static_cast<size_t>(e.axis)] = std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
        }
        break;
    case T::TouchDown:
    {
        auto it = m_fingers.find(e.device);
        // A second down for a finger that has not lifted only moves it, so it keeps its id and
        // does not begin again.
        if (it != m_fingers.end() && !it->second.ended)
        {
            it->second.position = e.position;
            break;
        }
        int id = 0;
        // Takes the lowest free id: with 0 and 2 in use the new finger gets 1. A lifted finger
        // keeps its id until OnInput erases it.
        while (std::any_of(m_fingers.begin(), m_fingers.end(), [&](const auto& kv) { return kv.second.id == id; }))
            ++id;
        Finger f;
        f.id = id;
        f.position = f.framePosition = e.position;
        m_fingers[e.device] = f;
        break;
    }
    case T::TouchMove:
    case T::TouchUp:
        if (auto it = m_fingers.find(e.device); it != m_fingers.end())
        {
            it->second.position = e.position;
            // Only marked here; OnInput must still report the end before it drops the entry.
            if (e.type == T::TouchUp) it->second.ended = true;
        }
        break;
    case T::FocusLost:
        ReleaseEverything();
        break;
    }
}

void InputSystem::ReleaseEverything()
{
    // Keys let go while the window is away would otherwise stay down for good.
    for (auto& k : m_keys) k.Set(false);
    for (auto& [id, pad] : m_pads)
    {
        for (auto& b : pad.buttons) b.Set(false);
        pad.axes.fill(0);
    }
    for (auto& [device, f] : m_fingers)
    {
        // A finger that had already lifted keeps its normal end; only those still down are
        // canceled.
        f.canceled = !f.ended;
        f.ended = true;
    }
    // Virtual input is reset, but scripted holds and queued presses are left alone and carry on
    // through a loss of focus.
    for (auto& [name, s] : m_names)
    {
        s.virtualButton.Set(false);
        s.virtualAxis = 0;
        s.virtualDelta = 0;
        s.unspentMotion = 0;
    }
}

void InputSystem::SetCursorLocked(bool locked)
{
    // Setting the current mode again must not throw away motion already gathered.
    if (locked == m_cursorLocked) return;
    m_cursorLocked = locked;
    // Motion from before the change belongs to the other mode.
    m_pendingMouseDelta = Vector2(0);
    for (auto& [name, s] : m_names) s.unspentMotion = 0;
}

void InputSystem::SetVirtualAxis(std::string_view name, float value)
{
    // Creates the name if needed, so a virtual control works without a binding. The value stays
    // until it is set again or everything is released.
    Name(name).virtualAxis = std::clamp(value, -1.0f, 1.0f);
}

void InputSystem::AddVirtualAxisDelta(std::string_view name, float delta) { Name(name).virtualDelta += delta; }

void InputSystem::SetVirtualButton(std::string_view name, bool down) { Name(name).virtualButton.Set(down); }

// --- The frame ---

void InputSystem::OnInput()
{
    // Runs before anything is frozen, so whatever the script feeds here counts in this same frame.
    m_script.Tick(Time::RealtimeSinceStartup());
    const Engine& engine = Engine::Get();
    // The step for key smoothing: this frame's own length where it is known in advance.
    const float dt = engine.Deterministic() ? std::min(engine.Config().fixedFrameTime, Time::MaximumDeltaTime())
                                            : Time::UnscaledDeltaTime();

    for (size_t k = 0; k < m_keys.size(); ++k)
    {
        // The old entry is last frame's state, which Combine needs for the edges; clearing the
        // flags afterwards keeps a press from being reported twice.
        m_keyFrame[k] = Combine(m_keyFrame[k], m_keys[k].held, m_keys[k].pressed);
        m_keys[k].pressed = m_keys[k].released = false;
    }
    for (size_t b = 0; b < m_padButtons.size(); ++b)
    {
        // All pads act as one: a button goes up only when no pad holds it, and pressing it on a
        // second pad meanwhile gives no new down.
        bool held = false, pressed = false;
        for (auto& [id, pad] : m_pads)
        {
            held |= pad.buttons[b].held;
            pressed |= pad.buttons[b].pressed;
            pad.buttons[b].pressed = pad.buttons[b].released = false;
        }
        m_padButtons[b] = Combine(m_padButtons[b], held, pressed);
    }
    for (size_t a = 0; a < m_padAxes.size(); ++a)
    {
        // The pad pushed furthest wins. The dead zone is applied later, as it belongs to each
        // binding.
        float v = 0;
        for (const auto& [id, pad] : m_pads) v = Larger(v, pad.axes[a]);
        m_padAxes[a] = v;
    }
    m_mouseDelta = m_pendingMouseDelta;
    m_wheel = m_pendingWheel;
    m_pendingMouseDelta = m_pendingWheel = Vector2(0);

    m_touches.clear();
    for (auto it = m_fingers.begin(); it != m_fingers.end();)
    {
        Finger& f = it->second;
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.began ? Vector2(0) : f.position - f.framePosition;
        t.phase = f.began ? TouchPhase::Began
                  : f.ended ? (f.canceled ? TouchPhase::Canceled : TouchPhase::Ended)
                  : (t.deltaPosition != Vector2(0) ? TouchPhase::Moved : TouchPhase::Stationary);
        m_touches.push_back(t);
        f.framePosition = f.position;
        // A finger that landed and lifted between two frames shows Began, then Ended.
        if (!f.began && f.ended)
            it = m_fingers.erase(it);
        else
        {
            f.began = false;
            ++it;
        }
    }
    std::sort(m_touches.begin(), m_touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });

    for (auto& [name, s] : m_names) FreezeName(name, s, dt);
}

void InputSystem::FreezeName(const std::string& name, NameState& s, float dt)
{
    // A queued press waits until the script's button is up and was up at the last freeze too. Two
    // queued presses thus go down on frames 1 and 3, with frame 2 between them showing the
    // release.
    if (s.queuedPresses > 0 && !s.script.held && !s.scriptHeldAtFreeze)
    {
        --s.queuedPresses;
        s.script.Set(true);
        s.scriptValue = s.queuedValue;
        s.releaseAfterFrame = true;
    }

    const InputBinding* b = m_bindings.Find(name);
    const bool isAxis = b && b->kind == InputBinding::Kind::Axis;
    bool pos = false, neg = false, pressed = false;
    float analog = 0, motion = 0;
    if (b)
    {
        for (KeyCode k : b->positive) pos |= m_keyFrame[static_cast<size_t>(k)].held;
        for (KeyCode k : b->negative) neg |= m_keyFrame[static_cast<size_t>(k)].held;
        for (KeyCode k : b->positive) pressed |= m_keyFrame[static_cast<size_t>(k)].down;
        for (KeyCode k : b->negative) pressed |= m_keyFrame[static_cast<size_t>(k)].down;
        for (GamepadButton g : b->gamepadPositive) pos |= m_padButtons[static_cast<size_t>(g)].held;
        for (GamepadButton g : b->gamepadNegative) neg |= m_padButtons[static_cast<size_t>(g)].held;
        for (GamepadButton g : b->gamepadPositive) pressed |= m_padButtons[static_cast<size_t>(g)].down;
        for (GamepadButton g : b->gamepadNegative) pressed |= m_padButtons[static_cast<size_t>(g)].down;
        const float sign = b->invert ? -1.0f : 1.0f;
        if (b->gamepadAxis)
        {
            const float v = sign * m_padAxes[static_cast<size_t>(*b->gamepadAxis)];
            if (isAxis)
                analog = Larger(analog, DeadZone(v, b->deadZone));
            else
                pos |= v > 0.5f;
        }
        // The wheel feeds its axis in either cursor mode, while mouse motion counts only with the
        // cursor locked.
        if (b->mouseAxis && isAxis && *b->mouseAxis == MouseAxis::ScrollWheel)
            analog = Larger(analog, sign * m_wheel.y * b->mouseSensitivity);
        else if (b->mouseAxis && isAxis && m_cursorLocked)
        {
            const float m = *b->mouseAxis == MouseAxis::X ? m_mouseDelta.x : m_mouseDelta.y;
            motion = sign * m * b->mouseSensitivity;
        }
        // Done before virtual and scripted input are merged in, so invert turns device input only.
        if (b->invert) std::swap(pos, neg);
    }
    pos |= s.virtualButton.held;
    pressed |= s.virtualButton.pressed;
    s.virtualButton.pressed = s.virtualButton.released = false;
    analog = Larger(analog, s.virtualAxis);
    motion = Larger(motion, s.virtualDelta);
    s.virtualDelta = 0;
    pressed |= s.script.pressed;
    if (isAxis)
        analog = Larger(analog, s.scriptValue);
    else
        pos |= s.script.held;

    const float keys = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
    // Gathers motion over frames until AxisForStep takes it: two frames of 0.2 without a step
    // leave 0.4 for the next one.
    s.unspentMotion += motion;
    // Kept without the motion, because AxisForStep adds that itself and would otherwise repeat it
    // in each step.
    const float steadyAnalog = analog;
    analog = Larger(analog, motion);
    s.raw = Larger(keys, analog);
    if (isAxis)
    {
        // Only key input is smoothed; sticks, motion and scripted values act at once.
        s.keySmooth = SmoothKeys(s.keySmooth, keys, *b, dt);
        s.smooth = Larger(s.keySmooth, analog);
        s.steady = Larger(s.keySmooth, steadyAnalog);
    }
    else
        s.smooth = s.steady = s.raw;
    // An axis also reads as a button, from half travel on. Opposite keys cancel to 0 in the value
    // but still count as held.
    s.button = Combine(s.button, pos || neg || std::fabs(analog) >= 0.5f, pressed);

    // Must be noted before the release below, since the next frame's queue check depends on it.
    s.scriptHeldAtFreeze = s.script.held;
    s.script.pressed = s.script.released = false;
    // The release comes after the freeze, so a press reads as held for this whole frame and as up
    // in the next.
    if (s.releaseAfterFrame)
    {
        s.releaseAfterFrame = false;
        s.script.Set(false);
        s.scriptValue = 0;
    }
}

// --- Reading ---

float InputSystem::Axis(std::string_view name, bool raw)
{
    const NameState* s = Known(name);
    return !s ? 0.0f : raw ? s->raw : s->smooth;
}

float InputSystem::AxisForStep(std::string_view name)
{
    NameState* s = Known(name);
    if (!s) return 0;
    // The first step after a frame takes all the motion and later ones see only the steady value:
    // 0.3 of motion with nothing held reads 0.3, then 0.
    const float motion = s->unspentMotion;
    s->unspentMotion = 0;
    return Larger(s->steady, motion);
}

bool InputSystem::Button(std::string_view name, int which)
{
    const NameState* s = Known(name);
    if (!s) return false;
    // `which` is 0 for held, 1 for down; other values read up.
    return which == 0 ? s->button.held : which == 1 ? s->button.down : s->button.up;
}

bool InputSystem::Key(KeyCode key, int which) const
{
    if (key == KeyCode::None || key >= KeyCode::Count) return false;
    const auto& f = m_keyFrame[static_cast<size_t>(key)];
    return which == 0 ? f.held : which == 1 ? f.down : f.up;
}

bool InputSystem::GamepadButtonState(GamepadButton b, int which) const
{
    if (b >= GamepadButton::Count) return false;
    const auto& f = m_padButtons[static_cast<size_t>(b)];
    return which == 0 ? f.held : which == 1 ? f.down : f.up;
}
std::span<const Phase> InputSystem::Phases() const
{
    // Static because the returned span only points at the array.
    static constexpr Phase kPhases[] = {Phase::Input};
    return kPhases;
}

void InputSystem::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::Input: OnInput(); break;
    default: break;
    }
}
} // namespace platform
