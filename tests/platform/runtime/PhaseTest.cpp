// The frame's phase table: order, ownership, and physics steps falling due on the microsecond base.
#include "tests/platform/runtime/Recorder.h"
#include "support/World.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;
using namespace platform::test;

namespace
{
// Settings that differ from the defaults in the frame length alone, given in seconds.
World::Settings FrameTime(float seconds)
{
    World::Settings s;
    s.frameTime = seconds;
    return s;
}

// Claims whatever phases it is given and logs the ones it is run for. Phases returns a view into
// m_phases, so the list has to stay alive and unchanged as long as the view is in use.
class Claims final : public EngineSystem
{
public:
    explicit Claims(std::vector<Phase> phases) : m_phases(std::move(phases)) {}
    std::span<const Phase> Phases() const override { return m_phases; }
    void Run(Phase phase) override { ran.push_back(phase); }
    std::vector<Phase> ran;

private:
    std::vector<Phase> m_phases;
};
} // namespace

TEST(Phases, RunInTableOrderWithTheStepPhasesOncePerPhysicsStep)
{
    World w(FrameTime(0.05f));
    w.LoadScene("A", [] {});
    std::vector<Phase> seen;
    w.engine().SetPhaseObserver([&](Phase p) { seen.push_back(p); });
    // The remaining 0.01 s is too short for a third step.
    w.RunFrames(1); // 0.05 s: two steps of 0.02 s

    std::vector<Phase> expected = {Phase::WindowEvents, Phase::Input};
    for (int step = 0; step < 2; ++step)
        for (Phase p : {Phase::FixedUpdate, Phase::PhysicsAnimation, Phase::Simulation, Phase::Triggers,
                        Phase::CameraRig})
            expected.push_back(p);
    // Walks the rest of the table by number and leaves out UILayout through Render, both ends
    // included. This relies on the enum values following the order of the table.
    for (auto p = static_cast<size_t>(Phase::UIEvents); p < kPhaseCount; ++p)
        if (p < static_cast<size_t>(Phase::UILayout) || p > static_cast<size_t>(Phase::Render))
            expected.push_back(static_cast<Phase>(p)); // headless: nothing is drawn
    EXPECT_EQ(seen, expected);
}

TEST(Phases, EachHasOneOwner)
{
    World w;
    auto owned = std::make_unique<Claims>(std::vector{Phase::Hud});
    // Taken before the move below; the reference stays good because moving the unique_ptr leaves
    // the object where it is.
    Claims& claims = *owned;
    w.engine().AddSystem(std::move(owned));
    w.RunFrames(2);
    EXPECT_EQ(claims.ran, (std::vector{Phase::Hud, Phase::Hud}));

    // Audio is free and comes first in each claim, so a system that took phases one by one before
    // failing would keep it, and the last claim of Audio alone would then be refused.
    for (Phase taken : {Phase::Hud, Phase::Update, Phase::Persistence})
        EXPECT_THROW(w.engine().AddSystem(std::make_unique<Claims>(std::vector{Phase::Audio, taken})),
                     std::logic_error)
            << PhaseName(taken);
    EXPECT_NO_THROW(w.engine().AddSystem(std::make_unique<Claims>(std::vector{Phase::Audio})))
        << "a refused claim takes nothing";
}

TEST(Phases, StepsAndWaitsFallDueExactlyWhereFloatsWouldDrift)
{
    // 0.011 s frames under a 0.033 s step: one step on every third frame, never early or late,
    // however long the run.
    World w(FrameTime(0.011f));
    auto j = NewJournal();
    Recorder* r = nullptr;
    w.LoadScene("A", [&] { r = &GameObject::Create("r").AddComponent<Recorder>(j, "r"); });
    Time::SetFixedDeltaTime(0.033f);
    std::vector<int> stepsPerFrame;
    for (int frame = 1; frame <= 300; ++frame)
    {
        const int before = r->fixedUpdates;
        w.RunFrames(1);
        stepsPerFrame.push_back(r->fixedUpdates - before);
    }
    // Index 0 is frame 1, so the steps are expected at indices 2, 5, 8 and so on: three frames of
    // 0.011 s make up 0.033 s.
    for (size_t i = 0; i < stepsPerFrame.size(); ++i)
        ASSERT_EQ(stepsPerFrame[i], (i + 1) % 3 == 0 ? 1 : 0) << "frame " << i + 1;

    // A delayed destroy of 0.33 s at 0.011 s frames takes effect at the end of the 30th frame.
    Destroy(&r->gameObject(), 0.33f);
    // 29 frames make 0.319 s, just short of the delay; the 30th reaches 0.33 s.
    w.RunFrames(29);
    EXPECT_TRUE(FindObjectOfType<Recorder>());
    w.RunFrames(1);
    EXPECT_FALSE(FindObjectOfType<Recorder>());
}

namespace
{
// Adds nothing to the base class, since its type is all that the lookup needs.
class Plain final : public EngineSystem
{
};
} // namespace

TEST(Phases, ASystemFoundByTypeBelongsToTheRunningEngineOnly)
{
    Plain* first = nullptr;
    {
        World w;
        EXPECT_EQ(w.engine().FindSystem<Plain>(), nullptr);
        // System creates the object when it is missing, whereas FindSystem just looks and may
        // return null.
        first = &w.engine().System<Plain>();
        EXPECT_EQ(w.engine().FindSystem<Plain>(), first);
        EXPECT_EQ(&w.engine().System<Plain>(), first) << "made once";
        w.engine().Shutdown();
        EXPECT_EQ(w.engine().FindSystem<Plain>(), nullptr) << "gone with the engine's systems";
    }
    World w;
    EXPECT_EQ(w.engine().FindSystem<Plain>(), nullptr) << "a new engine starts without it";
    Plain& second = w.engine().System<Plain>();
    // A newly made system goes to the end of the list. The check uses this engine's own list,
    // because an address comparison with first would prove nothing: freed memory can be reused.
    ASSERT_EQ(w.engine().Systems().back().get(), &second);
}
