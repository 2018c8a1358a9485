// The radial blur's pulse and fade, what the effects put in the pass chain, and the radar's turn.
#include "support/World.h"

#include "effects/ColorGrading.h"
#include "effects/RadarRotator.h"
#include "effects/RadialBlur.h"

#include "platform/render/FullScreenPass.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace platform;

// Compares pointers, so two passes with the same name and shader still count as different ones.
bool Chained(const std::shared_ptr<FullScreenPass>& pass)
{
    const auto& passes = Renderer::Get().Passes();
    return std::find(passes.begin(), passes.end(), pass) != passes.end();
}

// One fade: the starting amount, the time scale, how long to run, and the amount left. `seconds`
// is unscaled time, so the time scale decides how much game time passes.
struct BlurCase
{
    const char* name;
    float start;
    float timeScale;
    double seconds;
    float expected;
};

class BlurDecay : public ::testing::TestWithParam<BlurCase>
{
};

TEST_P(BlurDecay, FadesLinearlyInGameTime)
{
    const BlurCase& c = GetParam();
    test::World::Settings settings;
    // Short frames of fixed length, so 0.1 s is ten frames and the fade can be compared closely.
    settings.frameTime = 0.01f;
    test::World world(settings);
    auto material = FullScreenPass::Create("blur", "void main() { fragColor = texture(_MainTex, uv); }");
    Ref<game::RadialBlur> blur;
    world.LoadScene("Blur", [&] {
        auto& b = GameObject::Create("Camera").AddComponent<game::RadialBlur>();
        b.blurMaterial = material;
        blur = b;
    });
    // Set after loading, so a fade that already ran during the load does not shift the starting
    // point.
    blur->blurAMount = c.start;
    Time::SetTimeScale(c.timeScale);
    world.RunFor(c.seconds);
    // The time scale is global state and would otherwise stay changed after this test.
    Time::SetTimeScale(1);
    EXPECT_NEAR(blur->blurAMount, c.expected, 1e-4f);
    // The fallback of -1 tells a property that was never set from one that was set to 0.
    EXPECT_NEAR(material->GetFloat("_EffectAmount", -1), c.expected, 1e-4f);
    EXPECT_EQ(material->GetFloat("_Samples", -1), 6);
}

// The amount falls by 2 per second of game time: 0.5 - 2 * 0.1 = 0.3. At half speed 0.25 s count
// as 0.125 s, which leaves 0.25. Where the fall would pass zero, the amount stops at 0, and at
// time scale 0 it does not move.
INSTANTIATE_TEST_SUITE_P(
    Pulses, BlurDecay,
    ::testing::Values(BlurCase{"PulseLinear", 0.5f, 1, 0.1, 0.3f}, BlurCase{"PulseGone", 0.5f, 1, 0.25, 0},
                      BlurCase{"PulseLongGoneNeverNegative", 0.5f, 1, 1.0, 0},
                      BlurCase{"StartValueGone", 0.1f, 1, 0.05, 0},
                      BlurCase{"HalfSpeed", 0.5f, 0.5f, 0.25, 0.25f},
                      BlurCase{"PausedHolds", 0.5f, 0, 1.0, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RadialBlur, BlurStartsAFreshPulseWhateverIsLeft)
{
    test::World world;
    Ref<game::RadialBlur> blur;
    world.LoadScene("Blur", [&] { blur = GameObject::Create("Camera").AddComponent<game::RadialBlur>(); });
    // Long enough to use up whatever amount the component starts with, so the pulse below begins
    // from 0.
    world.RunFor(0.5);
    ASSERT_EQ(blur->blurAMount, 0);
    blur->Blur();
    EXPECT_EQ(blur->blurAMount, 0.5f);
    world.RunFor(0.1);
    // About 0.3 is left at this point. The new pulse sets the amount to 0.5 and does not add to
    // the rest.
    blur->Blur();
    EXPECT_EQ(blur->blurAMount, 0.5f);
}

TEST(ImageEffects, MaterialsSitInTheChainWhileEnabledAndAreFedEveryFrame)
{
    test::World world;
    auto lut = Texture::FromPixels(1, 1, {10, 20, 30, 255});
    auto grading = FullScreenPass::Create("grading", "void main() { fragColor = texture(_MainTex, uv); }");
    auto blur = FullScreenPass::Create("blur", "void main() { fragColor = texture(_MainTex, uv); }");
    Ref<game::ColorGrading> cg;
    Ref<GameObject> camera;
    world.LoadScene("Effects", [&] {
        GameObject& cam = GameObject::Create("Camera");
        auto& g = cam.AddComponent<game::ColorGrading>();
        g.LUT = lut;
        // Zero is a valid value that must reach the material, not be taken for unset.
        g.Contribution = 0;
        g.LutMaterial = grading;
        cam.AddComponent<game::RadialBlur>().blurMaterial = blur;
        cg = g;
        camera = cam;
    });
    world.RunFrames(1);
    ASSERT_EQ(Renderer::Get().Passes().size(), 2u);
    EXPECT_EQ(Renderer::Get().Passes()[0], grading) << "grading runs before the blur";
    EXPECT_EQ(grading->GetTexture("_LUT"), lut);
    EXPECT_EQ(grading->GetFloat("_Contribution", -1), 0) << "a contribution of 0 is still fed";

    cg->Contribution = 0.75f;
    world.RunFrames(1);
    EXPECT_EQ(grading->GetFloat("_Contribution", -1), 0.75f);
    EXPECT_EQ(game::ColorGrading::Instance(), cg.Get());

    // No frame runs between the switches and the checks, so passes must leave and rejoin the chain
    // at once.
    camera->SetActive(false);
    EXPECT_FALSE(Chained(grading));
    EXPECT_FALSE(Chained(blur));
    camera->SetActive(true);
    EXPECT_TRUE(Chained(grading));
    EXPECT_TRUE(Chained(blur));

    // A material set after the component woke still reaches the chain, and the old one leaves it.
    auto other = FullScreenPass::Create("grading 2", "void main() { fragColor = texture(_MainTex, uv); }");
    cg->LutMaterial = other;
    // Unlike switching the object, a changed material is noticed in the next frame. That frame
    // also has to take the old one out, or both would grade the image.
    world.RunFrames(1);
    EXPECT_TRUE(Chained(other));
    EXPECT_FALSE(Chained(grading));
    EXPECT_EQ(other->GetFloat("_Contribution", -1), 0.75f);
}

TEST(ImageEffects, WithoutThePipelineTheMaterialIsFedOnlyWhenTheImageIsHandedOver)
{
    test::World world;
    auto blurMaterial = FullScreenPass::Create("blur", "void main() { fragColor = texture(_MainTex, uv); }");
    Ref<game::RadialBlur> blur;
    world.LoadScene("Blur", [&] {
        auto& b = GameObject::Create("Camera").AddComponent<game::RadialBlur>();
        // In this mode the component waits for the material's beforeDraw event and does not feed
        // it from the frame update.
        b.URP = false;
        b.blurMaterial = blurMaterial;
        blur = b;
    });
    blur->Blur();
    world.RunFor(0.2);
    // Headless nothing is drawn, so nothing fades and nothing is fed.
    EXPECT_EQ(blur->blurAMount, 0.5f);
    EXPECT_FALSE(blurMaterial->HasProperty("_EffectAmount"));
    ASSERT_EQ(blurMaterial->beforeDraw.ListenerCount(), 1u);
    // Invoked by hand in place of a renderer about to draw. One call both fades and feeds: the
    // material holds the same amount as the component, and that amount is already below 0.5.
    blurMaterial->beforeDraw.Invoke();
    EXPECT_EQ(blurMaterial->GetFloat("_EffectAmount", -1), blur->blurAMount);
    EXPECT_LT(blur->blurAMount, 0.5f);

    // Disabling has to remove the listener, since the material lives on and could still call into
    // the component.
    blur->SetEnabled(false);
    EXPECT_EQ(blurMaterial->beforeDraw.ListenerCount(), 0u);
}

TEST(ImageEffects, AMaterialSharedByBothEffectsLeavesTheChainWithTheLastOfThem)
{
    test::World world;
    auto both = FullScreenPass::Create("camera effects", "void main() { fragColor = texture(_MainTex, uv); }");
    Ref<game::ColorGrading> grading;
    Ref<game::RadialBlur> blur;
    world.LoadScene("Effects", [&] {
        GameObject& cam = GameObject::Create("Camera");
        grading = cam.AddComponent<game::ColorGrading>();
        grading->LutMaterial = both;
        blur = cam.AddComponent<game::RadialBlur>();
        blur->blurMaterial = both;
    });
    world.RunFrames(1);
    // The second effect must not add a pass that is already in the chain, or the shader would run
    // twice per frame.
    EXPECT_EQ(Renderer::Get().Passes().size(), 1u) << "one pass does both";
    EXPECT_TRUE(both->HasProperty("_Contribution"));
    EXPECT_TRUE(both->HasProperty("_EffectAmount"));
    // Each effect is disabled while the other is still on, so leaving the chain cannot depend on
    // which was added first. The pass goes once neither uses it.
    grading->SetEnabled(false);
    EXPECT_TRUE(Chained(both)) << "the blur still needs it";
    grading->SetEnabled(true);
    blur->SetEnabled(false);
    EXPECT_TRUE(Chained(both)) << "the grading still needs it";
    grading->SetEnabled(false);
    EXPECT_FALSE(Chained(both));
}

// Counts physics steps, because a frame may contain none or several of them.
struct StepCounter : Component
{
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST(RadarRotator, TurnsItsOwnUpAxisByTheSpeedEachPhysicsStep)
{
    test::World world;
    Ref<Transform> dish;
    Ref<StepCounter> counter;
    world.LoadScene("Radar", [&] {
        GameObject& g = GameObject::Create("Dish");
        // Tilted, so turning about the world's up would give a different pose.
        g.transform().SetLocalRotation(math::Euler(30, 0, 0));
        // The speed is an angle per physics step, not per second: after n steps the dish has
        // turned by 10 * n degrees.
        g.AddComponent<game::RadarRotator>().rotationSpeed = 10;
        counter = g.AddComponent<StepCounter>();
        dish = g.transform();
    });
    const Vector3 up = dish->Up();
    const Vector3 forward = dish->Forward();
    // Loading may already have run some steps, so counting starts from here, together with the
    // stored axes.
    const int before = counter->steps;
    ASSERT_TRUE(world.RunUntil([&] { return counter->steps >= before + 9; }, 5));
    // Read again because the last frame may have run past nine steps. Nine make 90 degrees, well
    // below the 180 where a signed angle would wrap around.
    const int steps = counter->steps - before;
    EXPECT_NEAR(glm::length(dish->Up() - up), 0, 1e-4f) << "the axis is the dish's own up";
    // Measured about the dish's starting up axis and with a sign, so a turn in the wrong direction
    // fails as well.
    const float turned = math::SignedAngle(forward, dish->Forward(), up);
    EXPECT_NEAR(turned, 10.0f * steps, 0.05f);
}
} // namespace
