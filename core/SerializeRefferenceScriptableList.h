#pragma once
#include "core/ScriptableList.h"

#include <memory>

namespace game
{
/// Twin of ScriptableList whose elements are held by reference, so each may be of a type
/// derived from T.
template <class T>
class SerializeRefferenceScriptableList : public ScriptableList<std::shared_ptr<T>>
{
protected:
    SerializeRefferenceScriptableList() = default;
};
} // namespace game
