/*
 * Holds the fixed wardrobe: one hero, three thugs and three civilians, each returned as a fresh
 * CharacterLook that the caller may change freely. Every function starts from the struct's
 * defaults and overrides only what differs, so a field not mentioned here follows any change to
 * those defaults. BuildCharacter takes the result and makes the character from it.
 */
#include "content/characters/CharacterLook.h"

namespace content::characters
{
using platform::Color;

CharacterLook HeroLook()
{
    CharacterLook l;
    l.name = "Hero";
    // Designated initialisers must follow the declaration order of BodyProportions; members left
    // out keep that struct's own defaults.
    l.body = {.height = 1.03f, .width = 1.15f, .armLength = 1};
    l.bulk = 1.15f;
    const Color suit{0.12f, 0.28f, 0.75f};
    l.top = l.sleeves = l.forearms = l.bottom = l.legs = suit;
    l.shoes = {0.72f, 0.1f, 0.12f};
    l.accent = {0.95f, 0.78f, 0.15f};
    l.cape = {0.78f, 0.08f, 0.1f};
    l.hair = {0.08f, 0.06f, 0.05f};
    // Boots put the lower legs in the shoe colour, so the suit's blue ends above them; emblem,
    // belt and gloves share the accent colour.
    l.hasCape = l.emblem = l.belt = l.gloves = l.boots = true;
    return l;
}

CharacterLook ThugLook(int variant)
{
    CharacterLook l;
    // The double modulo also wraps negatives: -1 gives (-1 + 3) % 3 = 2, and 4 gives 1. The
    // default case therefore stands for 2; raising kThugLooks without adding a case would repeat
    // the tank top.
    switch ((variant % kThugLooks + kThugLooks) % kThugLooks)
    {
    case 0: // leather jacket and jeans, beanie
        l.name = "Thug";
        l.body = {.height = 1.0f, .width = 1.12f};
        l.bulk = 1.2f;
        l.belly = 0.4f;
        l.top = l.sleeves = l.forearms = {0.1f, 0.1f, 0.11f};
        l.bottom = l.legs = {0.2f, 0.28f, 0.45f};
        // Shows on the beanie, which takes the accent colour.
        l.accent = {0.45f, 0.1f, 0.1f};
        l.hairStyle = HairStyle::Beanie;
        break;
    case 1: // red hoodie, grey trousers, bald
        l.name = "ThugHoodie";
        l.body = {.height = 1.04f, .width = 1.0f, .armLength = 1.03f};
        l.skin = {0.55f, 0.38f, 0.28f};
        l.top = l.sleeves = l.forearms = {0.7f, 0.12f, 0.1f};
        l.bottom = l.legs = {0.35f, 0.35f, 0.37f};
        l.shoes = {0.9f, 0.9f, 0.88f};
        l.hairStyle = HairStyle::None;
        break;
    default: // green tank top, camouflage trousers
        l.name = "ThugTank";
        l.body = {.height = 0.98f, .width = 1.18f};
        l.bulk = 1.3f;
        l.skin = {0.78f, 0.58f, 0.45f};
        l.top = {0.25f, 0.4f, 0.2f};
        // Bare arms: copies the skin colour, so it has to come after the skin is set above.
        l.sleeves = l.forearms = l.skin;
        l.bottom = l.legs = {0.4f, 0.38f, 0.26f};
        l.belt = true;
        l.accent = {0.15f, 0.12f, 0.1f};
        l.hair = {0.1f, 0.08f, 0.07f};
        break;
    }
    return l;
}

CharacterLook CivilianLook(int variant)
{
    CharacterLook l;
    // Wraps as in ThugLook: -3 gives 0 and 5 gives 2, the default case.
    switch ((variant % kCivilianLooks + kCivilianLooks) % kCivilianLooks)
    {
    case 0: // woman in a skirt and a short-sleeved top
        l.name = "CivilianWoman";
        l.body = {.height = 0.95f, .width = 0.9f};
        l.bulk = 0.88f;
        l.top = l.sleeves = {0.85f, 0.55f, 0.2f};
        // Bare forearms and legs in the default skin tone. A skin colour of her own would have to
        // be set before this line.
        l.forearms = l.legs = l.skin;
        // Colours pelvis and skirt together, while the legs below keep the skin colour.
        l.bottom = {0.3f, 0.2f, 0.45f};
        l.shoes = {0.35f, 0.12f, 0.15f};
        l.hair = {0.45f, 0.25f, 0.1f};
        l.hairStyle = HairStyle::Long;
        l.skirt = true;
        break;
    case 1: // office worker: white shirt, dark trousers, tie
        l.name = "CivilianOffice";
        l.skin = {0.62f, 0.45f, 0.32f};
        l.top = l.sleeves = l.forearms = {0.92f, 0.92f, 0.9f};
        l.bottom = l.legs = {0.15f, 0.16f, 0.2f};
        l.tie = true;
        // Colours the tie.
        l.accent = {0.2f, 0.3f, 0.6f};
        break;
    default: // older man, slightly bent, beige coat
        l.name = "CivilianElder";
        l.body = {.height = 0.96f, .width = 1.0f, .armLength = 1.0f, .posture = 10};
        // Within the 0 to 1 range, and the largest belly of these looks.
        l.belly = 0.6f;
        l.top = l.sleeves = l.forearms = {0.7f, 0.62f, 0.45f};
        l.bottom = l.legs = {0.3f, 0.28f, 0.25f};
        l.hair = {0.78f, 0.78f, 0.76f};
        break;
    }
    return l;
}
} // namespace content::characters
