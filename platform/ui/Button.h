#pragma once
// A clickable widget: press and release on it while interactable raises onClick.
#include "platform/runtime/Event.h"
#include "platform/ui/Selectable.h"

namespace platform
{
class Button : public Selectable, public IPointerClickHandler
{
public:
    Signal<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};
} // namespace platform
