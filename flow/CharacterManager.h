#pragma once
// Spawns the hero when the gameplay start-up asks for it, and carries the pop-up that trades a
// rewarded ad for a try of another character.
#include "core/EventManager.h"
#include "platform/runtime/Subscription.h"
#include "core/CharacterDataList.h"
#include "core/Singleton.h"

#include "platform/runtime/Template.h"

#include <memory>
#include <vector>

namespace game
{
class CharacterSelectionButton;

class CharacterManager : public Singleton<CharacterManager>
{
public:
    // --- Editor values ---
    /// Every character, in index order.
    std::shared_ptr<CharacterDataList> m_Characters;
    /// The pop-up panel and the parent of its buttons.
    platform::Ref<platform::Transform> PopPanel;
    platform::Ref<platform::Transform> ButtonContainer;
    std::shared_ptr<platform::Template<CharacterSelectionButton>> m_ButtonPrefab;

    // --- Run-time state ---
    /// The buttons built so far.
    std::vector<platform::Ref<CharacterSelectionButton>> m_SpawnedButtons;

    // --- Spawning ---
    /// Spawns the saved selection at the world origin.
    void SpawnCharacter();
    /// Spawns the character at list position `index` (wrapping) at the world origin.
    void SpawnCharacter(int index);

    // --- The try-a-character pop-up ---
    /// Shows the pop-up and slows the game almost to a stop.
    void RewardedCharacterPopUpOpen();
    /// Hides the pop-up and restores normal speed.
    void RewardedCharacterPopUpOpenClose();
    /// A button's answer: spawns that character and asks for a rewarded ad.
    void SetCharacter(int Index);
    /// The decline button: spawns the saved selection.
    void NoThanks();
    /// One button per character other than the saved selection. Nothing builds them yet.
    void SpawnButtons();

    void Awake() override;

private:
    using SpawnSelected = void (CharacterManager::*)();
    platform::Subscription m_spawnSelected{this, EventManager::SpawnSelectedCharacter,
                                           static_cast<SpawnSelected>(&CharacterManager::SpawnCharacter)};
    platform::Subscription m_rewardedPopUp{this, EventManager::RewardedCharacterPopUp,
                                           &CharacterManager::RewardedCharacterPopUpOpen};
    void Spawn(const CharacterData& d);
};
} // namespace game
