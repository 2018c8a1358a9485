#pragma once
// One field of an ad configuration asset, addressed by its name (the shipped text files name fields).
#include <string>
#include <string_view>
#include <variant>

namespace TovikAds
{
template <class Config>
struct AdsConfigField
{
    std::string_view name;
    std::variant<std::string Config::*, int Config::*> member;
};
} // namespace TovikAds
