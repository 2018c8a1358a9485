#include "platform/animation/AnimationCurve.h"

#include <gtest/gtest.h>

namespace platform
{
TEST(AnimationCurve, HoldsOutsideItsKeysAndEasesBetweenThem)
{
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);

    AnimationCurve c{{1, 4}, {0, 0}, {0.5f, 2}};
    c.AddKey(0.5f, 1); // replaces
    ASSERT_EQ(c.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 4);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.5f);  // halfway eases to the middle
    EXPECT_LT(c.Evaluate(0.05f), 0.1f * 1.0f); // slow out of a key
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 2.5f);
}
} // namespace platform
