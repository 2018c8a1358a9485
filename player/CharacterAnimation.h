#pragma once
// The names through which the game's components drive every character's animation controller
// asset, and the physics layers and tags they agree on. Controller assets must provide the names
// the components on their character use, with the types given here. State names and tags are
// always looked up on layer 0.
#include "platform/animation/Animator.h"

#include <string_view>

namespace game::CharacterAnimation
{
/// The layer state names and tags are looked up on.
inline constexpr int kBaseLayer = 0;

/// Animation parameters, with their types.
namespace Param
{
// --- Written by locomotion (floats damped 0.1 s) ---
inline constexpr std::string_view Forward = "Forward";         // float
inline constexpr std::string_view Turn = "Turn";               // float
inline constexpr std::string_view FlyUp = "FlyUp";             // float
inline constexpr std::string_view OnGround = "OnGround";       // bool
inline constexpr std::string_view JumpHeight = "JumpHeight";   // float
inline constexpr std::string_view JumpForward = "JumpForward"; // float
inline constexpr std::string_view IsFlying = "IsFlying";       // bool
// --- Set by the controller asset, read by locomotion ---
inline constexpr std::string_view Jumping = "Jumping";                   // bool
inline constexpr std::string_view Interacting = "Interacting";           // bool
inline constexpr std::string_view BoostStart = "BoostStart";             // bool
inline constexpr std::string_view StopMove = "StopMove";                 // bool
inline constexpr std::string_view SuperHeroLanding = "SuperHeroLanding"; // bool
inline constexpr std::string_view Reaction = "Reaction";                 // bool
// --- Set by state behaviours of combat ---
inline constexpr std::string_view FreezeRotation = "FreezeRotation";   // bool
inline constexpr std::string_view AttackMode = "AttackMode";           // bool
inline constexpr std::string_view IsAttacking = "IsAttacking";         // bool
inline constexpr std::string_view Guard = "Guard";                     // bool
inline constexpr std::string_view DamageReceiving = "DamageReceiving"; // bool
inline constexpr std::string_view Death = "Death";                     // bool
inline constexpr std::string_view DeathStateID = "DeathStateID";       // int
// --- Abilities and enemies ---
inline constexpr std::string_view Ability = "Ability";             // bool
inline constexpr std::string_view LookingAround = "LookingAround"; // bool
inline constexpr std::string_view Strafe = "Strafe";               // bool
} // namespace Param

/// The same parameters as ids, for the components that set or read them every frame.
namespace ParamId
{
inline constexpr int Forward = platform::Animator::StringToHash(Param::Forward);
inline constexpr int Turn = platform::Animator::StringToHash(Param::Turn);
inline constexpr int FlyUp = platform::Animator::StringToHash(Param::FlyUp);
inline constexpr int OnGround = platform::Animator::StringToHash(Param::OnGround);
inline constexpr int JumpHeight = platform::Animator::StringToHash(Param::JumpHeight);
inline constexpr int JumpForward = platform::Animator::StringToHash(Param::JumpForward);
inline constexpr int IsFlying = platform::Animator::StringToHash(Param::IsFlying);
inline constexpr int Jumping = platform::Animator::StringToHash(Param::Jumping);
inline constexpr int Interacting = platform::Animator::StringToHash(Param::Interacting);
inline constexpr int BoostStart = platform::Animator::StringToHash(Param::BoostStart);
inline constexpr int StopMove = platform::Animator::StringToHash(Param::StopMove);
inline constexpr int SuperHeroLanding = platform::Animator::StringToHash(Param::SuperHeroLanding);
inline constexpr int Reaction = platform::Animator::StringToHash(Param::Reaction);
inline constexpr int FreezeRotation = platform::Animator::StringToHash(Param::FreezeRotation);
inline constexpr int AttackMode = platform::Animator::StringToHash(Param::AttackMode);
inline constexpr int IsAttacking = platform::Animator::StringToHash(Param::IsAttacking);
inline constexpr int Guard = platform::Animator::StringToHash(Param::Guard);
inline constexpr int DamageReceiving = platform::Animator::StringToHash(Param::DamageReceiving);
inline constexpr int Death = platform::Animator::StringToHash(Param::Death);
inline constexpr int DeathStateID = platform::Animator::StringToHash(Param::DeathStateID);
inline constexpr int Ability = platform::Animator::StringToHash(Param::Ability);
inline constexpr int LookingAround = platform::Animator::StringToHash(Param::LookingAround);
inline constexpr int Strafe = platform::Animator::StringToHash(Param::Strafe);
} // namespace ParamId

/// States entered by name.
namespace State
{
inline constexpr std::string_view Jump = "Jump";
inline constexpr std::string_view Land = "Land";
inline constexpr std::string_view FastMoveStart = "FastMove_Start";
inline constexpr std::string_view FastMoveStop = "FastMove_Stop";
inline constexpr std::string_view SuperHeroLanding = "SuperHeroLanding";
inline constexpr std::string_view DodgeRight = "Dodge_R";
inline constexpr std::string_view DodgeLeft = "Dodge_L";
inline constexpr std::string_view DodgeUp = "Dodge_U";
inline constexpr std::string_view DodgeDown = "Dodge_D";
inline constexpr std::string_view Attack1 = "Attack1";
inline constexpr std::string_view Attack1A = "Attack1A";
inline constexpr std::string_view GuardHit = "Guard_Hit";
inline constexpr std::string_view Damage = "Damage";
inline constexpr std::string_view KnockBack = "KnockBack";
inline constexpr std::string_view KnockBack1 = "KnockBack1";
inline constexpr std::string_view FireBlastLoop = "FireBlastLoop";
inline constexpr std::string_view FireBlast = "FireBlast";
inline constexpr std::string_view Intro = "Intro";
inline constexpr std::string_view ReadyForAttack = "ReadyForAttack";
inline constexpr std::string_view Detect = "Detect";
inline constexpr std::string_view DetectFromBack = "DetectFromBack";
inline constexpr std::string_view TargetLost = "TargetLost";
inline constexpr std::string_view Injured = "Injured";
inline constexpr std::string_view Fallen = "Fallen";
inline constexpr std::string_view Carry = "Carry";
inline constexpr std::string_view ThankU = "ThankU";
inline constexpr std::string_view DefaultFace = "DefaultFace";
inline constexpr std::string_view DefaultBody = "DefaultBody";
} // namespace State

/// Every death state carries this tag, so health stops re-entering death.
inline constexpr std::string_view DeadTag = "Dead";
/// The function animation clips call, with one text argument.
inline constexpr std::string_view EventTrigger = "EventTrigger";
} // namespace game::CharacterAnimation

namespace game::PhysicsLayers
{
/// Hurt-box colliders; hit boxes query it by this name.
inline constexpr int HurtBox = 8;
inline constexpr std::string_view HurtBoxName = "HurtBox";
/// Ground checks compare the hit collider's layer with the layer of this name.
inline constexpr std::string_view WaterName = "Water";
/// Items that lie in the world, ready to be picked up.
inline constexpr int Interactable = 10;
/// The item the hero carries, with all its direct children.
inline constexpr int Carried = 11;
/// Fighters' bodies, kept apart so each side's auto-look sees only the other.
inline constexpr std::string_view PlayerName = "Player";
inline constexpr std::string_view EnemyName = "Enemy";
} // namespace game::PhysicsLayers

namespace game::Tags
{
/// The hero's collider object.
inline constexpr std::string_view Player = "Player";
} // namespace game::Tags
