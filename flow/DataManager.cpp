#include "flow/DataManager.h"

#include "platform/runtime/Prefs.h"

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
    return platform::Prefs::GetInt(kCurrentQuest, 0);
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
    const int i = CurrentQuestIndex();
    SetCurrentQuestIndex(i >= kLastQuestIndex ? 0 : i + 1);
}
} // namespace game
