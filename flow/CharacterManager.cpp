/*
 * Creates the playable character and runs the pop-up that offers others. Both spawn paths end in
 * Spawn, which raises the spawned event. Opening the pop-up slows time, and either answer closes
 * it before spawning, so the new character starts at normal speed.
 */
#include "flow/CharacterManager.h"

#include "core/EventManager.h"
#include "core/Mev_AdsCalling.h"
#include "core/Mev_Log.h"
#include "flow/CharacterSelectionButton.h"
#include "flow/DataManager.h"
#include "player/CharacterController.h"
#include "core/FocusSwitch.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace game
{
using namespace platform;

namespace
{
// The pop-up nearly stops the game without pausing it.
constexpr float kPopUpTimeScale = 0.0001f;
} // namespace

void CharacterManager::Awake() { Singleton<CharacterManager>::Awake(); }

void CharacterManager::SpawnCharacter() { SpawnCharacter(DataManager::CurrentSelectedCharacterIndex()); }

void CharacterManager::SpawnCharacter(int index)
{
    if (!m_Characters) return;
    Spawn(m_Characters->Item_Get(index));
}

// The event is raised even when the entry has no template, so listeners can't take it as proof
// that a character exists.
void CharacterManager::Spawn(const CharacterData& d)
{
    if (d.m_Character) Instantiate(*d.m_Character, Vector3(0), math::Identity());
    EventManager::OnCharacterSpawnedInovke();
}

void CharacterManager::RewardedCharacterPopUpOpen()
{
    if (Transform* panel = PopPanel.Get()) panel->gameObject().SetActive(true);
    if (FocusSwitch* focus = FocusSwitch::Instance()) focus->Focus(true, true);
    // At this scale one real second advances game time by 0.0001 s.
    Time::SetTimeScale(kPopUpTimeScale);
}

void CharacterManager::RewardedCharacterPopUpOpenClose()
{
    if (Transform* panel = PopPanel.Get()) panel->gameObject().SetActive(false);
    if (FocusSwitch* focus = FocusSwitch::Instance()) focus->Focus(false, true);
    Time::SetTimeScale(1);
}

void CharacterManager::SpawnButtons()
{
    if (!m_Characters || !m_ButtonPrefab) return;
    // Buttons hold this reference instead of a raw pointer, and the callback checks it on each
    // click in case the manager is gone.
    const Ref<CharacterManager> self(this);
    for (int i = 0; i < m_Characters->Count(); ++i)
    {
        const CharacterData d = m_Characters->Item_Get(i);
        // Compares the entry's own Index, not the loop position. The button later hands back that
        // same Index and SpawnCharacter uses it as a list position, so the list has to stay in
        // index order.
        if (d.Index == DataManager::CurrentSelectedCharacterIndex()) continue;
        CharacterSelectionButton& button = Instantiate(*m_ButtonPrefab, ButtonContainer.Get());
        button.Init(
            d,
            [self](int index) {
                if (CharacterManager* manager = self.Get()) manager->SetCharacter(index);
            },
            true);
        m_SpawnedButtons.emplace_back(button);
        Mev_Log::LogEvent(this, Mev_Log::Arrow(d.m_Name()) + Mev_Log::ColorLightBlue("is Button Spawned"));
    }
}

void CharacterManager::SetCharacter(int Index)
{
    RewardedCharacterPopUpOpenClose();
    SpawnCharacter(Index);
    // The character is spawned whatever the ad's outcome; nothing is stored.
    Mev_AdsCalling::ShowRewarded();
}

void CharacterManager::NoThanks()
{
    RewardedCharacterPopUpOpenClose();
    SpawnCharacter();
}
} // namespace game
