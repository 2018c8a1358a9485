#pragma once
#include "core/ScriptableList.h"
#include "core/CharacterData.h"

namespace game
{
/// The playable heroes, in index order.
class CharacterDataList : public ScriptableList<CharacterData>
{
};
} // namespace game
