#pragma once
#include "core/ScriptableObject.h"

namespace game
{
/// Base of the shared variables through which scene objects find each other.
class ScriptableVar : public ScriptableObject
{
public:
    /// Editor flag; nothing reads it.
    bool debug = false;
};
} // namespace game
