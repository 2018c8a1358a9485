#pragma once

namespace TovikAds
{
/// How a native dialog ended.
enum class MessageState
{
    OK = 0,
    YES = 1,
    NO = 2,
    RATED = 3,
    REMIND = 4,
    DECLINED = 5,
    CLOSED = 6
};
} // namespace TovikAds
