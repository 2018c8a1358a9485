#pragma once
// A missing single-instance service is a configuration error: it surfaces at first use as a
// failure of the calling step instead of a crash.
#include <stdexcept>
#include <string>
#include <string_view>

namespace game
{
/// The registered (or first found) service T; throws when none exists.
template <class T> T& RequireService(std::string_view name)
{
    T* service = T::Instance();
    if (!service) throw std::runtime_error(std::string(name) + " is missing from the loaded scenes");
    return *service;
}
} // namespace game
