#pragma once
// Touch button: held while a finger presses it, feeding one virtual button.
#include "platform/ui/Selectable.h"

#include <string>

namespace platform
{
class OnScreenButton : public Selectable
{
public:
    /// Virtual button name ("Jump", "Fire1", an ability's input name...).
    std::string buttonName;

    bool IsHeld() const { return m_held; }

    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    void Release();

    int m_pointer = 0;
    bool m_held = false;
};
} // namespace platform
