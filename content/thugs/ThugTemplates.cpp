#include "content/thugs/ThugTemplates.h"

#include "ai/AICharacterController.h"
#include "ai/AIController.h"
#include "ai/AIControllerList.h"
#include "combat/EnemyCombatMechanics.h"
#include "combat/EnemyHealth.h"
#include "content/characters/CharacterBody.h"
#include "content/characters/CharacterBuilder.h"
#include "content/combat/FighterRig.h"
#include "content/effects/Footsteps.h"
#include "content/hero/HeroAssets.h"
#include "content/thugs/ThugAnimator.h"
#include "content/thugs/ThugMarks.h"
#include "content/thugs/ThugStates.h"
#include "player/CharacterAnimation.h"
#include "player/Grounder.h"

#include "platform/animation/Animator.h"
#include "platform/animation/HumanBodyBones.h"
#include "platform/animation/Rig.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"

namespace content::thugs
{
using namespace platform;

namespace
{
// --- Tunables shared by every thug ---
constexpr Vector3 kEyes{0, 1.62f, 0.12f};
/// Where the head looks while nothing holds its eye: straight ahead. [Units: m]
constexpr Vector3 kLookAhead{0, 1.6f, 3};
/// How far the head turns toward the hero. [Units: degrees]
constexpr float kHeadTurn = 70;
// Senses: a street's width ahead, a step behind; the hero is given up a block away. [Units: m, degrees]
constexpr float kViewRadius = 9;
constexpr float kViewAngle = 150;
constexpr float kHearClose = 1.5f;
constexpr float kHearFar = 5;
constexpr float kChaseRadius = 16;
/// Arms' length from the hero: the blows' steps carry the fists onto him. [Units: m]
constexpr float kStoppingDistance = 1.0f;
/// Root motion runs a little slower than the hero. [Limit: > 0]
constexpr float kMoveSpeed = 0.9f;
/// A dead thug lies in the street this long. [Units: s]
constexpr float kCorpseTime = 8;

struct Style
{
    const char* name;
    int look;
    FightingStyle fighting;
    float health;
    /// Circling this long before coming in. [Units: s]
    float readyTime;
};

const Style kStyles[] = {
    {"ThugBrawler", 0, FightingStyle::Brawler, 90, 6},
    {"ThugBoxer", 1, FightingStyle::Boxer, 70, 4},
    {"ThugKicker", 2, FightingStyle::Kicker, 80, 5},
};

std::shared_ptr<game::Grounder> ThugGrounder()
{
    // One ray under the hips: thugs keep to the streets and never climb.
    static const std::shared_ptr<game::Grounder> grounder = [] {
        auto g = std::make_shared<game::Grounder>();
        g->GroundCheckOffset = {Vector3(0)};
        g->PositionSpeed = 15;
        return g;
    }();
    return grounder;
}

/// Aims the head at a target that starts straight ahead; the AI moves the target onto the hero.
game::IkRigData HeadRig(GameObject& thug, Animator& animator)
{
    GameObject& target = GameObject::Create("HeadAimTarget", thug.transform());
    target.transform().SetLocalPosition(kLookAhead);
    GameObject& rigObject = GameObject::Create("HeadRig", thug.transform());
    Rig& rig = rigObject.AddComponent<Rig>();
    rig.SetWeight(0);
    auto& aim = GameObject::Create("HeadAim", rigObject.transform()).AddComponent<MultiAimConstraint>();
    aim.SetConstrainedObject(animator.GetBoneTransform(HumanBodyBones::Head));
    aim.AddSource(target.transform());
    aim.SetLimit(kHeadTurn);
    game::IkRigData data;
    data.rig = rig;
    data.TargetTransform = target.transform();
    return data;
}

game::AIController& BuildThug(const Style& style)
{
    characters::CharacterLook look = characters::ThugLook(style.look);
    look.name = style.name;
    Animator& animator = characters::BuildCharacter(look, ThugAnimatorController(style.fighting));
    GameObject& thug = animator.gameObject();
    animator.SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
    animator.SetApplyRootMotion(true);

    auto& body = characters::AddBody(thug, look.body);

    auto& fighter = thug.AddComponent<game::EnemyCombatMechanics>();
    fighter.ComboAttackCount = ComboLength(style.fighting);
    auto& health = thug.AddComponent<game::EnemyHealth>();
    health.MaxHealth = style.health;
    health.m_BattleWanderingState = ThugStateGraph().battleWandering;
    combat::RigFighter(thug, fighter, health, combat::EnemyBodyLayer(), combat::PlayerBodyLayer());
    health.HealthBar = AddHealthBar(thug.transform());
    AddFootsteps(animator, look.body);

    auto& locomotion = thug.AddComponent<game::AICharacterController>();
    locomotion.m_Grounder = ThugGrounder();
    locomotion.m_GroundCheckDistance = characters::kGroundCheckDistance;
    locomotion.m_GroundCheckDistanceOffset = characters::kGroundCheckOffset;
    locomotion.GroundMask = LayerMask::GetMask({"Default", game::PhysicsLayers::WaterName});
    locomotion.MoveSpeed = kMoveSpeed;

    // Plans only: the body moves by root motion and pulls the agent along.
    GameObject& agentObject = GameObject::Create("NavAgent", thug.transform());
    auto& agent = agentObject.AddComponent<NavMeshAgent>();
    agent.SetSpeed(0);
    agent.SetRadius(characters::kCapsuleRadius);

    GameObject& eyes = GameObject::Create("Eyes", thug.transform());
    eyes.transform().SetLocalPosition(kEyes);

    auto& ai = thug.AddComponent<game::AIController>();
    const ThugStates& states = ThugStateGraph();
    ai.m_Player = hero::PlayerVariable();
    ai.m_PlayerHead = hero::PlayerHeadVariable();
    ai.CurrentState = states.patrol;
    ai.RemainInState = states.remain;
    ai.DeathState = states.death;
    ai.Eyes = eyes.transform();
    ai.StoppingDistance = kStoppingDistance;
    ai.viewRadius = kViewRadius;
    ai.viewAngle = kViewAngle;
    ai.hearCloseRadius = kHearClose;
    ai.hearFarRadius = kHearFar;
    ai.ChaseRadius = kChaseRadius;
    ai.WanderReadyForAttackTime = style.readyTime;
    ai.PlayerMask = 1 << combat::PlayerBodyLayer();
    ai.ObstacleMask = LayerMask::GetMask({"Default"});
    ai.m_View = AddViewCone(thug.transform(), kViewRadius, kViewAngle);
    ai.AttackAlert = AddAlertMarker(thug.transform());
    ai.LookAtIkRigData = HeadRig(thug, animator);

    // Without its capsule the body would sink through the street: it lies where it fell, a while.
    const Ref<Rigidbody> corpse = body;
    health.OnDead.AddListener(&ai, [corpse] {
        Rigidbody* b = corpse.Get();
        if (!b) return;
        b->SetIsKinematic(true);
        Destroy(&b->gameObject(), kCorpseTime);
    });
    return ai;
}
} // namespace

const std::vector<std::shared_ptr<Template<game::AIController>>>& ThugTemplates()
{
    static const auto templates = [] {
        std::vector<std::shared_ptr<Template<game::AIController>>> out;
        for (const Style& style : kStyles)
            out.push_back(std::make_shared<Template<game::AIController>>(
                style.name, [&style]() -> game::AIController& { return BuildThug(style); }));
        return out;
    }();
    return templates;
}

std::shared_ptr<game::AIControllerList> ThugList()
{
    static const auto list = [] {
        auto l = std::make_shared<game::AIControllerList>();
        l->Data = ThugTemplates();
        return l;
    }();
    return list;
}
} // namespace content::thugs
