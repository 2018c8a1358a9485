#pragma once
#include "core/ScriptableList.h"

#include <string>

namespace game
{
/// A shared list of names.
class StringVarList : public ScriptableList<std::string>
{
};
} // namespace game
