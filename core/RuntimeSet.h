#pragma once
#include "core/ScriptableObject.h"

#include <algorithm>
#include <vector>

namespace game
{
/// A shared list whose members add themselves while they are enabled. Each thing appears once.
template <class T>
class RuntimeSet : public ScriptableObject
{
public:
    /// Members in the order they joined.
    std::vector<T> Items;

    /// Appends `thing` unless it is already listed.
    void Add(T thing)
    {
        if (std::find(Items.begin(), Items.end(), thing) == Items.end()) Items.push_back(std::move(thing));
    }
    /// Removes the first occurrence of `thing`, if any.
    void Remove(const T& thing)
    {
        if (auto it = std::find(Items.begin(), Items.end(), thing); it != Items.end()) Items.erase(it);
    }
    void Clear() { Items.clear(); }

protected:
    RuntimeSet() = default;
};
} // namespace game
