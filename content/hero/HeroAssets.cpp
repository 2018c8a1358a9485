/*
 * Hands out the shared objects through which the hero, the camera and the HUD find each other.
 * Each accessor keeps its object in a function-local static, so the first call builds it and later
 * calls return the same one; whoever publishes and whoever reads can therefore ask in either
 * order. The ground checker and the character list are filled in once by a lambda in the same way.
 * The list joins each hero's definition, portrait and template by a common index.
 */
#include "content/hero/HeroAssets.h"

#include "content/hero/HeroTemplates.h"
#include "core/CharacterDataList.h"
#include "core/TransformVar.h"
#include "player/Grounder.h"

#include <array>

namespace content::hero
{
namespace
{
std::shared_ptr<game::TransformVar> MakeVariable() { return std::make_shared<game::TransformVar>(); }
} // namespace

std::shared_ptr<game::TransformVar> PlayerVariable()
{
    static const auto v = MakeVariable();
    return v;
}

std::shared_ptr<game::TransformVar> PlayerMeshesVariable()
{
    static const auto v = MakeVariable();
    return v;
}

std::shared_ptr<game::TransformVar> PlayerHeadVariable()
{
    static const auto v = MakeVariable();
    return v;
}

std::shared_ptr<game::TransformVar> CameraVariable()
{
    static const auto v = MakeVariable();
    return v;
}

std::shared_ptr<game::TransformVar> CameraLookAtPointVariable()
{
    static const auto v = MakeVariable();
    return v;
}

std::shared_ptr<game::TransformVar> HealthSliderVariable()
{
    static const auto v = MakeVariable();
    return v;
}

std::shared_ptr<game::TransformVar> FlyAimPointVariable()
{
    static const auto v = MakeVariable();
    return v;
}

const std::vector<PowerButton>& PowerButtons()
{
    static const std::vector<PowerButton> buttons = {
        {Power::Fly, "Fly", "Fly"}, {Power::Slam, "Ability1", "Slam"}, {Power::Sprint, "Ability2", "Sprint"}};
    return buttons;
}

std::shared_ptr<game::TransformVar> AbilityButtonVariable(Power power)
{
    static const std::array<std::shared_ptr<game::TransformVar>, 3> variables = {MakeVariable(), MakeVariable(),
                                                                                MakeVariable()};
    // The enum's value is the array index: Fly 0, Slam 1, Sprint 2. A fourth power needs a fourth
    // variable above, or at() throws std::out_of_range.
    return variables.at(static_cast<size_t>(power));
}

std::shared_ptr<game::Grounder> HeroGrounder()
{
    static const std::shared_ptr<game::Grounder> grounder = [] {
        auto g = std::make_shared<game::Grounder>();
        // A ray under the hips and one a step out on each side: kerbs and stairs are climbed
        // gradually, edges are felt before the hero walks off them.
        g->GroundCheckOffset = {{0, 0, 0}, {0, 0, 0.3f}, {0, 0, -0.3f}, {0.3f, 0, 0}, {-0.3f, 0, 0}};
        g->PositionSpeed = 15;
        g->RotationSpeed = 5;
        g->HandleRotation = false;
        return g;
    }();
    return grounder;
}

std::shared_ptr<game::CharacterDataList> Characters()
{
    static const std::shared_ptr<game::CharacterDataList> list = [] {
        auto l = std::make_shared<game::CharacterDataList>();
        l->Description = "The playable heroes";
        const auto& heroes = HeroDefinitions();
        for (size_t i = 0; i < heroes.size(); ++i)
        {
            game::CharacterData d;
            // The index is the hero's place in HeroDefinitions(), and HeroTemplate takes the same
            // number, so reordering the definitions renumbers the characters.
            d.Index = static_cast<int>(i);
            d.m_Sprite = Portrait(heroes[i].look);
            d.DefaultCharacter = heroes[i].isDefault;
            // The first pass makes the templates of all heroes at once; later passes only look
            // theirs up.
            d.m_Character = HeroTemplate(i);
            d.IsNew = heroes[i].isNew;
            d.Cost = heroes[i].cost;
            d.Description = heroes[i].description;
            l->Data.push_back(std::move(d));
        }
        return l;
    }();
    return list;
}
} // namespace content::hero
