#pragma once
// Shared lists of like things (sounds, effects, templates, characters, names) that a component
// reads at random, by position or by name.
#include "core/ScriptableObject.h"
#include "platform/runtime/Random.h"

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace game
{
namespace detail
{
/// The text form an element is matched by name with: a string is itself; an object (or a handle
/// to one) its ToString(), a template its name; an empty handle matches nothing.
template <class T>
std::string TextOf(const T& item)
{
    if constexpr (std::convertible_to<const T&, std::string_view>)
        return std::string(std::string_view(item));
    else if constexpr (requires { { item.ToString() } -> std::convertible_to<std::string>; })
        return item.ToString();
    else if constexpr (requires { { item->ToString() } -> std::convertible_to<std::string>; })
        return item ? std::string(item->ToString()) : std::string();
    else
        return item ? std::string(item->Name()) : std::string();
}
} // namespace detail

template <class T>
class ScriptableList : public ScriptableObject
{
public:
    // --- Editor values ---
    /// Designer's note; nothing reads it.
    std::string Description = "Store a List of Data";
    std::vector<T> Data;

    // --- Whole list ---
    int Count() const { return static_cast<int>(Data.size()); }
    const std::vector<T>& CurrentData() const { return Data; }
    void SetCurrentData(std::vector<T> data) { Data = std::move(data); }

    // --- Elements; each gives the empty T when the list has none ---
    /// One element chosen uniformly with the engine's random generator.
    virtual T Item_GetRandom()
    {
        if (Data.empty()) return T{};
        return Data[static_cast<size_t>(platform::Random::Range(0, Count()))];
    }
    /// The element at `index`, wrapping around (7 on a list of 5 gives element 2).
    virtual T Item_Get(int index)
    {
        if (Data.empty()) return T{};
        const int wrapped = ((index % Count()) + Count()) % Count();
        return Data[static_cast<size_t>(wrapped)];
    }
    virtual T Item_GetFirst()
    {
        if (Data.empty()) return T{};
        return Data.front();
    }
    /// The first element whose text form equals `name` exactly.
    virtual T Item_Get(const std::string& name)
    {
        for (const T& item : Data)
            if (detail::TextOf(item) == name) return item;
        return T{};
    }

protected:
    ScriptableList() = default;
};
} // namespace game
