#include "content/characters/CapeChain.h"
#include "content/characters/CharacterBuilder.h"
#include "content/characters/CharacterLook.h"
#include "support/World.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace content::characters;

namespace
{
struct Caped
{
    test::World w;
    Ref<CapeChain> cape;
    Ref<Transform> hero;
    Caped()
    {
        w.LoadScene("Cape", [&] {
            Animator& a = BuildCharacter(HeroLook(), std::make_shared<AnimatorController>("Empty"));
            hero = a.transform();
            cape = a.GetComponent<CapeChain>();
        });
    }
    /// Moves the hero along his forward axis at `speed` for `seconds`.
    void Run(float speed, double seconds)
    {
        const int frames = static_cast<int>(seconds / w.FrameTime());
        for (int i = 0; i < frames; ++i)
        {
            hero->SetPosition(hero->Position() + hero->Forward() * speed * w.FrameTime());
            w.RunFrames(1);
        }
    }
};
} // namespace

// At rest the cloth hangs; running it trails back, well short of horizontal, its hem lagging
// while it gets going; stopping lets it swing back down.
TEST(CapeChain, HangsAtRestTrailsWhenRunningAndSettlesAfter)
{
    Caped c;
    ASSERT_TRUE(c.cape);
    ASSERT_EQ(c.cape->Angles().size(), 4u);
    c.w.RunFor(1);
    for (float a : c.cape->Angles()) EXPECT_LT(a, 5.0f);

    c.Run(5, 0.1);
    EXPECT_LT(c.cape->Angles().back(), c.cape->Angles().front()) << "the hem lags behind the shoulders";
    c.Run(5, 1.5);
    for (float a : c.cape->Angles())
    {
        EXPECT_GT(a, 20.0f);
        EXPECT_LT(a, 50.0f) << "trailing, not a board sticking out";
    }

    c.Run(0, 2);
    for (float a : c.cape->Angles()) EXPECT_LT(a, 5.0f);
}
