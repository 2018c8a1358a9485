/*
 * Checks how the shared data lists answer lookups by index, by name and at random, for strings,
 * object templates and elements held by shared pointer. Lists are built on the spot by filling
 * Data directly, so the index and name lookups need no scene. The random draw is different: it
 * creates a World first, because that seeds the generator the picks come from.
 */
#include "support/World.h"

#include "core/ParticlesList.h"
#include "core/SerializeRefferenceScriptableList.h"
#include "core/StringVarList.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;
using namespace game;

namespace
{
std::shared_ptr<StringVarList> Letters(std::vector<std::string> items)
{
    auto list = std::make_shared<StringVarList>();
    list->Data = std::move(items);
    return list;
}

TEST(ScriptableList, IndexWrapsAround)
{
    // The index is taken modulo the count and brought to a non-negative slot: with five items, 7
    // gives slot 2 ("c") and -6 gives -6 + 10 = 4 ("e"). A bare C++ % would leave -6 % 5 at -1.
    auto list = Letters({"a", "b", "c", "d", "e"});
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "a"}, {4, "e"}, {5, "a"}, {7, "c"}, {12, "c"}, {-1, "e"}, {-6, "e"}};
    for (const auto& [index, expected] : cases) EXPECT_EQ(list->Item_Get(index), expected) << "index " << index;
    EXPECT_EQ(list->Item_GetFirst(), "a");
    EXPECT_EQ(list->Count(), 5);
}

TEST(ScriptableList, EmptyListsGiveTheEmptyValue)
{
    StringVarList empty;
    EXPECT_EQ(empty.Description, "Store a List of Data");
    EXPECT_EQ(empty.Item_Get(3), "");
    EXPECT_EQ(empty.Item_GetFirst(), "");
    EXPECT_EQ(empty.Item_GetRandom(), "");
    ParticlesList effects;
    EXPECT_EQ(effects.Item_GetRandom(), nullptr);
}

TEST(ScriptableList, RandomPicksUniformlyFromTheEnginesGenerator)
{
    auto one = Letters({"only"});
    auto three = Letters({"a", "b", "c"});
    auto draw = [&] {
        World w; // seeds the engine's generator
        for (int i = 0; i < 20; ++i) EXPECT_EQ(one->Item_GetRandom(), "only");
        std::vector<std::string> picks;
        for (int i = 0; i < 300; ++i) picks.push_back(three->Item_GetRandom());
        return picks;
    };
    const std::vector<std::string> first = draw();
    const std::multiset<std::string> seen(first.begin(), first.end());
    for (const char* s : {"a", "b", "c"})
    {
        // 300 draws over three items average 100 apiece; the bounds 70 and 130 leave room for
        // chance while still catching an item that is favoured or skipped.
        EXPECT_GT(seen.count(s), 70u) << s;
        EXPECT_LT(seen.count(s), 130u) << s;
    }
    EXPECT_EQ(draw(), first) << "same seed, same picks";
}

TEST(ScriptableList, ByNameFindsTheFirstExactTextMatch)
{
    auto list = Letters({"a", "b", "b"});
    EXPECT_EQ(list->Item_Get(std::string("b")), "b");
    EXPECT_EQ(list->Item_Get(std::string("c")), "");
    EXPECT_EQ(list->Item_Get(std::string("B")), "");

    ParticlesList effects;
    auto spark = std::make_shared<Template<Transform>>("Spark", []() -> Transform& { return GameObject::Create().transform(); });
    auto smoke = std::make_shared<Template<Transform>>("Smoke", []() -> Transform& { return GameObject::Create().transform(); });
    effects.Data = {spark, smoke};
    EXPECT_EQ(effects.Item_Get(std::string("Smoke")), smoke);
}

// Elements held by reference keep their own type.
struct Shape
{
    virtual ~Shape() = default;
    virtual std::string ToString() const { return "Shape"; }
};
struct Circle : Shape
{
    std::string ToString() const override { return "Circle"; }
};
struct ShapeList : SerializeRefferenceScriptableList<Shape>
{
};

TEST(SerializeRefferenceScriptableList, HoldsDerivedElements)
{
    ShapeList list;
    list.Data = {std::make_shared<Shape>(), std::make_shared<Circle>()};
    EXPECT_EQ(list.Item_Get(1)->ToString(), "Circle");
    // The text compared is the virtual ToString of the held object, so the derived override is
    // what finds Data[1].
    EXPECT_EQ(list.Item_Get(std::string("Circle")), list.Data[1]);
    EXPECT_EQ(list.Description, "Store a List of Data");
}
} // namespace
