/*
 * Builds the state graph that animates a thug, one controller per fighting style. Locomotion and
 * stance are the two hubs: bool parameters switch between them, short moments play out and return
 * to one of them, and attacks and reactions are given the stance as their state to return to.
 * States refer to each other by name, so a name has to match in the state, its transitions and the
 * combo links. The finished controllers are cached and shared by all callers.
 */
#include "content/thugs/ThugAnimator.h"

#include "ai/AnimatorRotateToTarget.h"
#include "combat/Attack.h"
#include "combat/MultipleAttack.h"
#include "combat/m_AnimatorSetBool.h"
#include "content/characters/GroundClips.h"
#include "content/characters/ThugClips.h"
#include "content/combat/CombatStates.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/AnimationCurve.h"
#include "platform/animation/AnimatorController.h"

#include <array>
#include <string>

namespace content::thugs
{
using namespace platform;
namespace Param = game::CharacterAnimation::Param;
namespace State = game::CharacterAnimation::State;

namespace
{
constexpr const char* kLocomotion = "Locomotion";
constexpr const char* kStance = "CombatLocomotion";
constexpr const char* kLookAround = "LookAround";
constexpr const char* kAttack2 = "Attack2";
constexpr const char* kAttack3 = "Attack3";
// Blend times. [Units: s]
constexpr float kToStance = 0.2f;
constexpr float kToLookAround = 0.3f;
// Damage of each style's blows: a thug hurts, but a crowd of them takes a while to beat the hero.
constexpr float kHaymaker = 8, kUppercut = 9;
constexpr float kJab = 2.5f, kCross = 5, kBodyHook = 6;
constexpr float kFrontKick = 7, kBackFist = 6;

/// Holds "Reaction" while the state plays: the AI stands still through it.
void HoldsReaction(AnimatorState& state)
{
    // The exit value clears the flag however the state is left, so a moment cut short does not
    // leave the thug standing still.
    auto& hold = state.AddBehaviour<game::m_AnimatorSetBool>();
    hold.BoolString = Param::Reaction;
    hold.BoolEnterValue = true;
    hold.BoolUpdate = true;
    hold.BoolExitValue = false;
}

/// Turns the thug toward the hero through the wind-up of a blow.
void FacesHero(AnimatorState& state)
{
    // Full turning up to 0.5 on the curve, fading to none at 0.6. Past that the blow keeps its
    // direction, so a hero who steps aside is not tracked.
    state.AddBehaviour<game::AnimatorRotateToTarget>().Curve = AnimationCurve({{0, 1}, {0.5f, 1}, {0.6f, 0}});
}

// Chains the blows by name, each state naming the next. A full combo deals 17 as Brawler, 16 as
// Boxer (2.5 + 2.5 + 5 + 6) and 13 as Kicker, before anything else alters the damage.
void AddStyleAttacks(AnimatorControllerLayer& base, FightingStyle style)
{
    const characters::ThugClips& clips = characters::StreetThugClips();
    const std::string first(State::Attack1);
    auto attack = [&](const std::string& name, const characters::Strike& strike, const game::HitData& hit,
                      const char* next) {
        game::Attack& a = combat::AddAttackState(base, name, strike, hit, kStance);
        // A null next leaves the link untouched, which marks the last blow of the combo.
        if (next) a.NextAttack = next;
        // AddAttackState returns the attack behaviour, not the state, so the state is found again
        // by name; this works only after it has been added.
        FacesHero(base.States()[static_cast<size_t>(base.StateIndex(name))]);
    };
    switch (style)
    {
    case FightingStyle::Brawler:
        attack(first, clips.haymaker, combat::HeavyBlow(kHaymaker), kAttack2);
        attack(kAttack2, clips.uppercut, combat::HeavyBlow(kUppercut), nullptr);
        break;
    case FightingStyle::Boxer:
    {
        // Both jabs live in one state with a hit entry each, so the Boxer has three combo steps
        // but four hits. This behaviour links onward through NextLightAttack, which is why it
        // bypasses the helper above.
        game::MultipleAttack& jabs = combat::AddMultipleAttackState(
            base, first, clips.doubleJab, {combat::LightBlow(kJab), combat::LightBlow(kJab)}, kStance);
        jabs.NextLightAttack = kAttack2;
        FacesHero(base.States()[static_cast<size_t>(base.StateIndex(first))]);
        attack(kAttack2, clips.cross, combat::LightBlow(kCross), kAttack3);
        attack(kAttack3, clips.bodyHook, combat::HeavyBlow(kBodyHook), nullptr);
        break;
    }
    case FightingStyle::Kicker:
        attack(first, clips.frontKick, combat::HeavyBlow(kFrontKick), kAttack2);
        attack(kAttack2, clips.backFist, combat::LightBlow(kBackFist), nullptr);
        break;
    }
}

std::shared_ptr<AnimatorController> Build(FightingStyle style)
{
    const characters::ThugClips& clips = characters::StreetThugClips();
    // Indexed by the enum's value, so the names must follow the order of FightingStyle.
    static const char* const kNames[] = {"ThugBrawler", "ThugBoxer", "ThugKicker"};
    auto c = std::make_shared<AnimatorController>(kNames[static_cast<int>(style)]);
    c->AddFloat(std::string(Param::Forward));
    c->AddFloat(std::string(Param::Turn));
    for (std::string_view b : {Param::OnGround, Param::Reaction, Param::LookingAround, Param::Strafe})
        c->AddBool(std::string(b));
    combat::AddCombatParameters(*c);
    AnimatorControllerLayer& base = c->AddLayer("Base Layer");

    // Walking the beat and running; the fighting stance once the AI strafes.
    AnimatorState& free = base.AddState(kLocomotion, characters::GroundLocomotionTree());
    AnimatorState& stance = base.AddState(kStance, characters::StanceLocomotionTree());
    const std::string strafe(Param::Strafe), looking(Param::LookingAround);
    free.AddTransition(kStance).When(strafe).FixedDuration(kToStance);
    stance.AddTransition(kLocomotion).When(strafe, AnimatorConditionMode::IfNot).FixedDuration(kToStance);
    // Something behind him: he stops and looks about.
    AnimatorState& look = base.AddState(kLookAround, clips.lookAround);
    free.AddTransition(kLookAround).When(looking).FixedDuration(kToLookAround);
    look.AddTransition(kLocomotion).When(looking, AnimatorConditionMode::IfNot).FixedDuration(kToLookAround);
    // A second way out, so a thug who starts strafing while still looking about goes straight to
    // the stance. If both conditions hold at once, either route ends there, since locomotion also
    // leaves on strafe.
    look.AddTransition(kStance).When(strafe).FixedDuration(kToStance);

    for (auto [name, clip, after] :
         {std::tuple{State::Detect, clips.detect, kStance}, std::tuple{State::DetectFromBack, clips.detectFromBack, kStance},
          std::tuple{State::TargetLost, clips.targetLost, kLocomotion}})
    {
        AnimatorState& moment = base.AddState(std::string(name), clip);
        HoldsReaction(moment);
        // The blend begins at 95% of the clip, before its last pose can freeze. Both detect
        // moments lead into the fight, while losing the target leads back to walking.
        moment.AddTransition(after).ExitTime(0.95f).FixedDuration(kToStance);
    }
    // One bounce of the stance, then on to the fight.
    base.AddState(std::string(State::ReadyForAttack), clips.stance).AddTransition(kStance).ExitTime(1).FixedDuration(kToStance);

    AddStyleAttacks(base, style);
    combat::AddReactionStates(base, kStance);
    return c;
}
} // namespace

// Counts attack states, not hits, and is not derived from the graph: a change to the chains in
// AddStyleAttacks must be repeated here.
int ComboLength(FightingStyle style)
{
    return style == FightingStyle::Boxer ? 3 : 2;
}

std::shared_ptr<AnimatorController> ThugAnimatorController(FightingStyle style)
{
    // The first call builds all three, and later calls return the same objects, so altering a
    // returned controller affects each thug of that style. The order must match FightingStyle,
    // because the enum value is the index.
    static const std::array<std::shared_ptr<AnimatorController>, 3> controllers{
        Build(FightingStyle::Brawler), Build(FightingStyle::Boxer), Build(FightingStyle::Kicker)};
    return controllers[static_cast<size_t>(style)];
}
} // namespace content::thugs
