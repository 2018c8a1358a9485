#pragma once
// The bot's hands on the virtual input names and the UI's scripted clicks.
#include "content/autoplay/BotInput.h"

namespace content
{
/// Sets the virtual names directly (analog move and look values) and taps UI elements through the
/// UI's scripted click, which lands where a finger would.
class NameInput final : public BotInput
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
};
} // namespace content
