#pragma once
// The progress kept between runs, in the persistent store.
#include "core/CharacterData.h"

namespace game
{
class DataManager
{
public:
    // --- Keys ---
    static constexpr const char* kCurrentQuest = "CurrentQuest";
    static constexpr const char* kCurrentScene = "CurrentScene";
    static constexpr const char* kSelectedCharacter = CharacterData::kSelectedCharacter;

    /// The hero to spawn (absent: 0).
    static int CurrentSelectedCharacterIndex();
    /// The environment scene to load (absent: 0).
    static int CurrentSceneIndex();
    /// The quest to play (absent: 0). A stored value outside 0..4 reads as 0, with one warning.
    static int CurrentQuestIndex();
    static void SetCurrentQuestIndex(int value);
    /// Whether a game was started: the quest key exists.
    static bool Continue();
    /// Starts over at quest 0.
    static void NewGame();
    /// Advances to the next of the five quests: 0, 1, 2, 3, 4, then 0 again.
    static void NextQuestCheck();
};
} // namespace game
