#pragma once
// The hero templates: procedural characters with the hero's locomotion, input and camera target.
#include "content/characters/CharacterLook.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class Sprite;
template <class T>
class Template;
} // namespace platform

namespace game
{
class CharacterController;
}

namespace content::hero
{
struct HeroDefinition
{
    characters::CharacterLook look;
    bool isDefault = false;
    bool isNew = false;
    int cost = 0;
    std::string description;
};

/// The heroes in index order; the template of each is named after its look.
const std::vector<HeroDefinition>& HeroDefinitions();
/// [Limit: index < HeroDefinitions().size()]
std::shared_ptr<platform::Template<game::CharacterController>> HeroTemplate(size_t index);
/// A small painted head-and-shoulders picture of a look.
std::shared_ptr<platform::Sprite> Portrait(const characters::CharacterLook& look);
} // namespace content::hero
