#include "bench/support/FrameSplit.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UISystem.h"

#include <climits>
#include <memory>

namespace bench
{
using namespace platform;

namespace
{
enum class Phase
{
    Input,
    FixedAnimate,
    Simulate,
    AfterSimulate,
    UIEvents,
    FrameAnimate,
    PostLateUpdate,
    EndFrame
};

/// Leaves a mark in each phase at its order, charging the span since the previous mark.
class Probe final : public EngineSystem
{
public:
    Probe(int order, std::array<Subsystem, 8> charges) : m_order(order), m_charges(charges) {}
    int Order() const override { return m_order; }
    void OnInput() override { Hit(Phase::Input); }
    void OnFixedAnimate(float) override { Hit(Phase::FixedAnimate); }
    void OnSimulate(float) override { Hit(Phase::Simulate); }
    void OnAfterSimulate() override { Hit(Phase::AfterSimulate); }
    void OnUIEvents() override { Hit(Phase::UIEvents); }
    void OnFrameAnimate(float) override { Hit(Phase::FrameAnimate); }
    void OnPostLateUpdate() override { Hit(Phase::PostLateUpdate); }
    void OnEndFrame() override { Hit(Phase::EndFrame); }

private:
    void Hit(Phase p) { FrameSplit::Get().Charge(m_charges[static_cast<size_t>(p)]); }
    int m_order;
    std::array<Subsystem, 8> m_charges;
};

/// What a windowed frame's drawing pass does for the UI: lay the canvases out and build the quads.
class UILayout final : public EngineSystem
{
public:
    int Order() const override { return UISystem::kOrder; }
    void OnPostLateUpdate() override
    {
        FrameSplit::Get().Charge(kOther); // audio, tweens, camera, HUD markers
        UISystem& ui = UISystem::Get();
        ui.UpdateLayout();
        ui.BuildDrawList(m_list);
        FrameSplit::Get().Charge(kUI);
    }

private:
    UIDrawList m_list;
};
} // namespace

FrameSplit& FrameSplit::Get()
{
    static FrameSplit split;
    return split;
}

// Phases in order: Input, FixedAnimate, Simulate, AfterSimulate, UIEvents, FrameAnimate,
// PostLateUpdate, EndFrame.
void AddProbes(Engine& engine)
{
    // Opening marks: game code ran before the fixed-step animators (FixedUpdate), the frame
    // animators (Update, routines) and the late systems (LateUpdate, tasks).
    engine.AddSystem(std::make_unique<Probe>(
        INT_MIN, std::array{kOther, kLogic, kOther, kOther, kOther, kLogic, kLogic, kOther}));
    // The three engine systems at order -100 run in the order they were made: physics, then
    // animation, then navigation, each followed by its own probe.
    engine.System<PhysicsSystem>();
    engine.AddSystem(std::make_unique<Probe>(
        -100, std::array{kOther, kOther, kPhysics, kPhysics, kOther, kOther, kPhysics, kOther}));
    engine.System<AnimationSystem>();
    engine.AddSystem(std::make_unique<Probe>(
        -100, std::array{kOther, kAnimation, kOther, kOther, kOther, kAnimation, kAnimation, kOther}));
    engine.System<NavigationSystem>();
    engine.AddSystem(std::make_unique<Probe>(
        -100, std::array{kOther, kOther, kOther, kOther, kOther, kNavigation, kOther, kNavigation}));
    // Pointer events (order 0) are the UI's; the late systems (tweens, camera, audio, HUD) are not.
    engine.AddSystem(std::make_unique<Probe>(
        50, std::array{kOther, kOther, kOther, kOther, kUI, kOther, kOther, kOther}));
    engine.AddSystem(std::make_unique<UILayout>());
    engine.AddSystem(std::make_unique<Probe>(
        INT_MAX, std::array{kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther}));
}
} // namespace bench
