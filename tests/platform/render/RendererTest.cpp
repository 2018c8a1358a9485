/*
 * Checks the renderer's bookkeeping while headless: the list of timed debug lines, and the ordered
 * chain of full-screen passes with their named properties. Both tests build a World before they
 * ask for the shared Renderer, then change it and read back counts and contents. Simulated frames
 * are the clock that ages the lines.
 */
#include "platform/render/Renderer.h"
#include "platform/render/Debug.h"
#include "platform/render/FullScreenPass.h"
#include "support/World.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DebugLines, LastTheirDurationInUnscaledTime)
{
    test::World world;
    world.LoadScene("lines", [] {});
    Renderer& r = Renderer::Get();
    Debug::DrawLine({0, 0, 0}, {1, 0, 0});
    Debug::DrawRay({0, 0, 0}, {0, 1, 0}, Color::White(), 0.5f);
    EXPECT_EQ(r.DebugLineCount(), 2u);
    world.RunFrames(1);
    EXPECT_EQ(r.DebugLineCount(), 1u) << "a line without duration lasts one frame";
    // The ray lives 0.5 s: this 0.3 s leaves it in place, and the next 0.3 s carries it past its
    // end.
    world.RunFor(0.3);
    EXPECT_EQ(r.DebugLineCount(), 1u);
    world.RunFor(0.3);
    EXPECT_EQ(r.DebugLineCount(), 0u);
    EXPECT_FALSE(r.HasContext()) << "headless never touches GL";
}

TEST(PassChain, KeepsOrderAndIgnoresDuplicates)
{
    test::World world;
    auto a = FullScreenPass::Create("a", "void main() { fragColor = texture(_MainTex, uv); }");
    auto b = FullScreenPass::Create("b", "void main() { fragColor = texture(_MainTex, uv); }");
    Renderer& r = Renderer::Get();
    r.AddPass(a);
    r.AddPass(b);
    r.AddPass(a);
    ASSERT_EQ(r.Passes().size(), 2u);
    EXPECT_EQ(r.Passes()[0], a);
    r.RemovePass(a);
    ASSERT_EQ(r.Passes().size(), 1u);
    EXPECT_EQ(r.Passes()[0], b);

    b->SetFloat("_Amount", 0.5f);
    b->SetColor("_Tint", {1, 0, 0, 1});
    EXPECT_EQ(b->GetFloat("_Amount"), 0.5f);
    EXPECT_EQ(b->GetVector("_Tint"), Vector4(1, 0, 0, 1));
    // The second argument is the fallback for a name that holds no float.
    EXPECT_EQ(b->GetFloat("_Tint", -1), -1) << "a vector is not a float";
    b->SetFloat("_Amount", 0.25f);
    EXPECT_EQ(b->Properties().size(), 2u) << "setting again overwrites";
}
