#pragma once
// Editor data: the weapon trail events meant to go with a named attack. Nothing reads it at run time.
#include "platform/runtime/Event.h"

#include <string>

namespace game
{
struct CombatTrailEffect
{
    std::string AttackName;
    platform::Signal<> OnTrailStartEvent;
    platform::Signal<> OnTrailEndEvent;
    bool Activate = false;
};
} // namespace game
