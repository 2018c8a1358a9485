/*
 * Answers selection and lock questions by reading the stored preferences on every call. The unlock
 * key is built from the template's name, so renaming a template changes its key.
 */
#include "core/CharacterData.h"

#include "platform/runtime/Prefs.h"

namespace game
{
std::string CharacterData::m_Name() const { return m_Character ? m_Character->Name() : std::string(); }

bool CharacterData::IsSelected() const { return Index == platform::Prefs::GetInt(kSelectedCharacter, 0); }

std::string CharacterData::UnlockPref() const { return "CharacterUnlock" + m_Name(); }

bool CharacterData::Unlock() const { return DefaultCharacter || platform::Prefs::GetInt(UnlockPref()) == 1; }
} // namespace game
