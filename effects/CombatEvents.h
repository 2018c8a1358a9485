#pragma once
// Holds a character's per-attack trail descriptions (editor data only).
#include "effects/CombatTrailEffect.h"

#include "platform/runtime/Component.h"

#include <vector>

namespace game
{
class CombatEvents : public platform::Component
{
public:
    std::vector<CombatTrailEffect> Events;
};
} // namespace game
