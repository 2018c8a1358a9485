/*
 * Fills one character button from its data and passes clicks on to a callback. Init stores a copy
 * of the data, which SetButton draws from and SetCharacter reads the index from, so Init has to
 * come first.
 */
#include "flow/CharacterSelectionButton.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace game
{
using namespace platform;

void CharacterSelectionButton::Init(const CharacterData& m_Data, SelectionCallback OnSelection, bool TryNow)
{
    m_CharacterData = m_Data;
    m_Button = GetComponent<Button>();
    // Clearing first keeps a second Init from stacking callbacks, which would report one click
    // twice.
    OnCharacterSelection.Clear();
    if (OnSelection) OnCharacterSelection.Add<Object>(nullptr, std::move(OnSelection), nullptr);
    SetButton(TryNow);
}

void CharacterSelectionButton::SetButton(bool TryNow)
{
    const bool locked = !m_CharacterData.Unlock();
    if (Transform* cost = Cost.Get()) cost->gameObject().SetActive(locked);
    if (Transform* lock = Lock.Get()) lock->gameObject().SetActive(locked);
    // The price is written even while its badge is hidden for an unlocked character.
    if (Text* label = m_CostText.Get()) label->text = std::to_string(m_CharacterData.Cost);
    if (Image* portrait = CharacterImage.Get()) portrait->sprite = m_CharacterData.m_Sprite;
    if (Image* badge = CharacterIsNew.Get()) badge->gameObject().SetActive(m_CharacterData.IsNew);
    if (Image* badge = CharacterTryNow.Get()) badge->gameObject().SetActive(TryNow);
}

void CharacterSelectionButton::SetCharacter()
{
    if (!OnCharacterSelection.Empty()) OnCharacterSelection.Invoke(m_CharacterData.Index);
}
} // namespace game
