#pragma once
// The autoplay bot's hands: everything it does to the game goes through one of these, so the same
// decisions can be played through the virtual input names or through a person's keyboard and mouse.
#include <string_view>

namespace content
{
class BotInput
{
public:
    virtual ~BotInput() = default;

    /// Down for one frame, up the next. `name` is a virtual button name ("Jump", "Fire1", ...).
    virtual void Press(std::string_view name) = 0;
    /// Down until Release.
    virtual void Hold(std::string_view name) = 0;
    virtual void Release(std::string_view name) = 0;
    /// The move input relative to the camera, until changed: `forward` along its view, `right` across
    /// it. [Limit: -1..1 each]
    virtual void Move(float forward, float right) = 0;
    /// Turns the camera to the right at this share of a full look input, until changed. [Limit: -1..1]
    virtual void Turn(float rate) = 0;
    /// Taps the UI element at an object path.
    virtual void Click(std::string_view path) = 0;
    /// Asks the HUD to show the current task's way.
    virtual void AskHint() = 0;
    /// Answers the top system dialog with its button `index`.
    virtual void AnswerDialog(int index) = 0;
    /// Called once at the end of each of the bot's frames, after its decisions.
    virtual void EndFrame() {}
};

} // namespace content
