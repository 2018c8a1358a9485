#pragma once
// One letter of a network order string and its 1-based place in it.
#include <cstdint>

namespace TovikAds
{
struct AdsOrder
{
    char16_t Character = 0;
    int orderNumber = 0;

    AdsOrder() = default;
    AdsOrder(char16_t character, int number) : Character(character), orderNumber(number) {}
};
} // namespace TovikAds
