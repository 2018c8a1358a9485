#pragma once
// Editor data for baking a colour ramp texture; nothing reads it while the game runs.
#include "core/ScriptableObject.h"

#include "platform/render/Gradient.h"

namespace game
{
class RampAsset : public ScriptableObject
{
public:
    platform::Gradient gradient;
    /// Width of the baked texture. [Units: pixels]
    int size = 16;
    /// Bakes the ramp bottom to top instead of left to right.
    bool up = false;
    bool overwriteExisting = true;
};
} // namespace game
