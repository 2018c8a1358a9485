#include "flow/DataManager.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"

#include <string>

namespace game
{
namespace
{
constexpr int kLastQuestIndex = 4;
}

int DataManager::CurrentSelectedCharacterIndex()
{
    return platform::Prefs::GetInt(kSelectedCharacter, 0);
}
int DataManager::CurrentSceneIndex()
{
    return platform::Prefs::GetInt(kCurrentScene, 0);
}
int DataManager::CurrentQuestIndex()
{
    const int stored = platform::Prefs::GetInt(kCurrentQuest, 0);
    if (stored >= 0 && stored <= kLastQuestIndex) return stored;
    // A store edited by hand, or from another build: play the first quest and leave the value as it is.
    platform::Diagnostics::WarningOnce("the saved quest index " + std::to_string(stored) + " is outside 0.." +
                                       std::to_string(kLastQuestIndex) + "; playing quest 0");
    return 0;
}
void DataManager::SetCurrentQuestIndex(int value)
{
    platform::Prefs::SetInt(kCurrentQuest, value);
}
bool DataManager::Continue()
{
    return platform::Prefs::HasKey(kCurrentQuest);
}

void DataManager::NewGame()
{
    platform::Prefs::DeleteKey(kCurrentQuest);
    SetCurrentQuestIndex(0);
}

void DataManager::NextQuestCheck()
{
    // The stored value itself: one past the last quest (7 included) wraps to 0.
    const int i = platform::Prefs::GetInt(kCurrentQuest, 0);
    SetCurrentQuestIndex(i >= kLastQuestIndex ? 0 : i + 1);
}
} // namespace game
