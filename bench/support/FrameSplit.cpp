#include "bench/support/FrameSplit.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UISystem.h"

#include <memory>

namespace bench
{
using namespace platform;

namespace
{
// Who ran in each phase, charged when the phase ends.
Subsystem ChargeOf(Phase phase)
{
    switch (phase)
    {
    case Phase::FixedUpdate:
    case Phase::Update:
    case Phase::Routines:
    case Phase::LateUpdate:
    case Phase::Tasks: return kLogic;
    case Phase::Simulation:
    case Phase::Triggers:
    case Phase::PhysicsPoses: return kPhysics;
    case Phase::PhysicsAnimation:
    case Phase::Animation:
    case Phase::Rigs: return kAnimation;
    case Phase::Navigation:
    case Phase::NavigationUpkeep: return kNavigation;
    case Phase::UIEvents: return kUI;
    default: return kOther; // input, camera, tweens, audio, HUD markers, particles, end of frame
    }
}
} // namespace

FrameSplit& FrameSplit::Get()
{
    static FrameSplit split;
    return split;
}

void AddProbes(Engine& engine)
{
    engine.System<PhysicsSystem>();
    engine.System<AnimationSystem>();
    engine.System<NavigationSystem>();
    // Headless frames skip the drawing phases; a windowed frame's UI pass (layout and quads) stands in
    // for them after the last late phase.
    auto list = std::make_shared<UIDrawList>();
    engine.SetPhaseObserver(
        [list](Phase phase)
        {
            FrameSplit& split = FrameSplit::Get();
            split.Charge(ChargeOf(phase));
            if (phase != Phase::Particles) return;
            UISystem& ui = UISystem::Get();
            ui.UpdateLayout();
            ui.BuildDrawList(*list);
            split.Charge(kUI);
        });
}
} // namespace bench
