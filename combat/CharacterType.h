#pragma once
#include <cstdint>

namespace game
{
/// Which side a fighter is on; hit boxes keep fighters of one side from hurting each other.
enum class CharacterType : int32_t
{
    Player = 0,
    Enemy = 1
};
} // namespace game
