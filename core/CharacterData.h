#pragma once
// One playable hero: portrait, template, price and lock state.
#include "platform/runtime/Template.h"

#include <memory>
#include <string>

namespace platform
{
class Sprite;
}

namespace game
{
class CharacterController;

struct CharacterData
{
    /// Store key of the selected character's index.
    static constexpr const char* kSelectedCharacter = "SelectedCharacter";

    // --- Editor values ---
    /// The character's portrait.
    std::shared_ptr<platform::Sprite> m_Sprite;
    /// The character's number: compared with the saved selection and used as its list position,
    /// so it must equal that position.
    int Index = 0;
    /// Unlocked without any stored key.
    bool DefaultCharacter = false;
    /// The hero template.
    std::shared_ptr<platform::Template<CharacterController>> m_Character;
    /// Show the new-character badge.
    bool IsNew = false;
    /// The price shown on the button.
    int Cost = 0;
    std::string Description;

    // --- Derived ---
    /// The template's name; empty without a template.
    std::string m_Name() const;
    /// This is the character saved under "SelectedCharacter".
    bool IsSelected() const;
    /// The store key of this character's lock state: "CharacterUnlock" + m_Name().
    std::string UnlockPref() const;
    /// A default character, or one whose unlock key holds 1.
    bool Unlock() const;
    /// Text form, as list lookups by name see it.
    std::string ToString() const { return "CharacterData"; }
};
} // namespace game
