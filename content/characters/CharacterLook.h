#pragma once
// How a procedural character looks: proportions, colours and the pieces it wears.
#include "content/characters/Skeleton.h"
#include "platform/runtime/Math.h"

#include <string>

namespace content::characters
{
enum class HairStyle
{
    None,
    Short,
    Long,
    Beanie
};

struct CharacterLook
{
    std::string name = "Character";
    BodyProportions body;
    /// Thickness of limbs and torso depth.
    float bulk = 1;
    float headSize = 1;
    /// [Limit: 0-1]
    float belly = 0;

    platform::Color skin{0.86f, 0.68f, 0.55f};
    platform::Color hair{0.2f, 0.14f, 0.1f};
    platform::Color top{0.5f, 0.5f, 0.5f};
    /// Upper arms and forearms.
    platform::Color sleeves{0.5f, 0.5f, 0.5f};
    platform::Color forearms{0.5f, 0.5f, 0.5f};
    /// Pelvis (and skirt); `legs` below it.
    platform::Color bottom{0.25f, 0.25f, 0.3f};
    platform::Color legs{0.25f, 0.25f, 0.3f};
    platform::Color shoes{0.12f, 0.1f, 0.1f};
    /// Belt, emblem, tie, gloves and beanie.
    platform::Color accent{0.8f, 0.7f, 0.2f};
    platform::Color cape{0.75f, 0.1f, 0.12f};

    HairStyle hairStyle = HairStyle::Short;
    bool hasCape = false;
    bool emblem = false;
    bool tie = false;
    bool belt = false;
    bool gloves = false;
    /// Lower legs in the shoe colour.
    bool boots = false;
    bool skirt = false;
};

inline constexpr int kThugLooks = 3;
inline constexpr int kCivilianLooks = 3;

CharacterLook HeroLook();
/// [Limit: 0 <= variant < kThugLooks] Other values wrap.
CharacterLook ThugLook(int variant);
/// [Limit: 0 <= variant < kCivilianLooks] Other values wrap.
CharacterLook CivilianLook(int variant);
} // namespace content::characters
