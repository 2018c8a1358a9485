#pragma once
// The bot's hands on the keyboard and mouse, as a person plays on a desktop.
#include "content/autoplay/BotInput.h"

#include "platform/input/KeyCode.h"
#include "platform/runtime/Math.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace content
{
/// Every intent becomes device events fed to the input system: the first key or mouse button the
/// game's bindings give a name, moves as the bound digital keys (eight ways, like a person's
/// fingers), camera turns as mouse motion, and taps as the mouse moved to the element's centre
/// and its left button pressed and let go. A name with nothing bound is reported once on stderr
/// and its intent is dropped: a person could not do it either.
class DeviceInput final : public BotInput
{
public:
    void Press(std::string_view name) override;
    void Hold(std::string_view name) override;
    void Release(std::string_view name) override;
    void Move(float forward, float right) override;
    void Turn(float rate) override;
    void Click(std::string_view path) override;
    void AskHint() override;
    void AnswerDialog(int index) override;
    /// Feeds this frame's key changes and mouse motion.
    void EndFrame() override;

private:
    /// The first key bound to a name's positive (or negative) side.
    std::optional<platform::KeyCode> Key(std::string_view name, bool negative = false);
    void Tap(platform::KeyCode key);

    /// Keys held by Hold and Move.
    std::set<platform::KeyCode> m_holds;
    std::vector<platform::KeyCode> m_moveKeys;
    /// Taps waiting for their key to be up (false) or down since the last frame (true).
    std::map<platform::KeyCode, bool> m_taps;
    /// What the input system was last told is down.
    std::set<platform::KeyCode> m_down;
    float m_turn = 0;
    /// [Units: px] bottom-left origin
    platform::Vector2 m_pointer{0};
};
} // namespace content
