#pragma once
// What the hero's interaction system can hover and use.
#include <string>

namespace game
{
class IInteractable
{
public:
    virtual ~IInteractable() = default;
    /// Whether the on-screen interact button is offered while hovered.
    virtual bool CanInteract() const = 0;
    /// Whether the item can be hovered at all.
    virtual bool CanHover() const = 0;
    /// The prompt text.
    virtual std::string ItemName() const = 0;
    virtual void Interact() = 0;
    /// Hover started (true) or ended (false).
    virtual void Hovering(bool hovering) = 0;
};
} // namespace game
