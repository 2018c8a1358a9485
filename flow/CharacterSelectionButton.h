#pragma once
// The character pop-up's button for one character: portrait, price, lock and badges.
#include "core/CharacterData.h"

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <functional>

namespace platform
{
class Button;
class Image;
class Text;
class Transform;
} // namespace platform

namespace game
{
class CharacterSelectionButton : public platform::Component
{
public:
    using SelectionCallback = std::function<void(int)>;

    // --- Editor values ---
    /// The character shown.
    CharacterData m_CharacterData;
    /// The price badge and its label.
    platform::Ref<platform::Transform> Cost;
    platform::Ref<platform::Text> m_CostText;
    /// The lock badge.
    platform::Ref<platform::Transform> Lock;
    platform::Ref<platform::Image> CharacterImage;
    platform::Ref<platform::Image> CharacterIsNew;
    platform::Ref<platform::Image> CharacterTryNow;
    /// The button on this object, taken at Init.
    platform::Ref<platform::Button> m_Button;
    /// The selection callback, called with the character's index.
    platform::Event<int> OnCharacterSelection;

    // --- Operations ---
    /// Shows `m_Data`; `OnSelection` becomes the only selection callback.
    void Init(const CharacterData& m_Data, SelectionCallback OnSelection, bool TryNow);
    /// Badges: price and lock while locked, new, try-now.
    void SetButton(bool TryNow);
    /// The click handler: reports the character's index. Precondition: Init ran.
    void SetCharacter();
};
} // namespace game
