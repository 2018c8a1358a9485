#include "tests/player/HeroFixture.h"

#include "player/FallRecovery.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;
using namespace game;
using namespace game::test;

// The hero walks off a small platform into nothing; once he is below the city he stands on the
// platform again, at the last place he had ground under him, and no longer falls.
TEST(FallRecovery, AHeroFallingBelowTheCityIsPutBackOnHisLastGround)
{
    World w;
    HeroScene hero;
    Ref<FallRecovery> recovery;
    w.LoadScene("Edge", [&] {
        auto& platformBox = GameObject::Create("Platform");
        platformBox.transform().SetPosition({0, -0.5f, 0});
        platformBox.AddComponent<BoxCollider>().SetSize({6, 1, 6});
        hero.Build({.ground = false});
        recovery = hero.controller->gameObject().AddComponent<FallRecovery>();
    });
    hero.driver->move = {1, 0, 0};
    Transform& t = hero.controller->transform();
    ASSERT_TRUE(w.RunUntil([&] { return t.Position().y < -5; }, 10));
    hero.driver->move = Vector3(0);
    const Vector3 lastGround = recovery->lastSafePosition;
    EXPECT_GT(lastGround.x, 0.2f) << "recorded while walking, not only at the start";
    EXPECT_LT(lastGround.x, 2.5f) << "back from the edge he slipped off";

    ASSERT_TRUE(w.RunUntil([&] { return t.Position().y > -1; }, 10));
    EXPECT_NEAR(glm::length(t.Position() - lastGround), 0, 0.05f);
    EXPECT_LT(glm::length(hero.Velocity()), 1.0f) << "the fall's speed is gone";
    w.RunFor(1);
    EXPECT_NEAR(t.Position().y, lastGround.y, 0.1f);
    EXPECT_TRUE(hero.controller->m_IsGrounded);
}
