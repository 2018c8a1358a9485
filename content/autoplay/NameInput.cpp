/*
 * Forwards each intent at once to the input system's script channel or to the system popup. No
 * state is kept here, so the base's empty EndFrame is enough.
 */
#include "content/autoplay/NameInput.h"

#include "content/quests/Hud.h"

#include "platform/input/Input.h"
#include "platform/vendor/NativePopup.h"

namespace content
{
using namespace platform;

void NameInput::Press(std::string_view name) { Input::Script().Press(name); }
void NameInput::Hold(std::string_view name) { Input::Script().Hold(name); }
void NameInput::Release(std::string_view name) { Input::Script().Release(name); }

void NameInput::Move(float forward, float right)
{
    // The analog values go through as they are, so 0.2 still moves a little where DeviceInput
    // would press no key.
    Input::Script().SetAxis("Vertical", forward);
    Input::Script().SetAxis("Horizontal", right);
}

void NameInput::Turn(float rate) { Input::Script().SetAxis("Mouse X", rate); }
void NameInput::Click(std::string_view path) { Input::Script().Click(path); }
void NameInput::AskHint() { Input::Script().Click(hud::kHintButton); }
void NameInput::AnswerDialog(int index) { vendor::NativePopup::Get().Press(index); }
} // namespace content
