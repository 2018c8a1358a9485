#pragma once
#include "core/ScriptableList.h"
#include "core/SceneData.h"

#include <memory>
#include <string>

namespace game
{
/// One level's environment scene in a SceneRefferenceList.
class SceneDataList
{
public:
    SceneDataList() = default;
    SceneDataList(std::string levelNo, std::string sceneName)
        : LevelNo(std::move(levelNo)), m_Scene(std::move(sceneName))
    {
    }

    /// Label for the editor.
    std::string LevelNo = "Level #";
    SceneData m_Scene;

    /// The text form a lookup by name matches.
    const std::string& ToString() const { return LevelNo; }
};

/// A shared list of environment scenes, one entry per level. Entries are shared records, so a load
/// started through a lookup belongs to the stored record.
class SceneRefferenceList : public ScriptableList<std::shared_ptr<SceneDataList>>
{
};
} // namespace game
