#pragma once
// The shared assets of the hero and the gameplay camera rig: the variables through which the
// hero, the camera and the rest of the game find each other, the ground checker, the hero's
// animation controller, the character list and the camera rig template.
#include <memory>
#include <vector>

namespace platform
{
class AnimatorController;
template <class T>
class Template;
} // namespace platform

namespace game
{
class CameraManager;
class CharacterDataList;
class Grounder;
class TransformVar;
} // namespace game

namespace content::hero
{
/// The hero's ground-slam state, entered by the slam power.
inline constexpr const char* kGroundSlam = "GroundSlam";

/// The hero's powers, each with an on-screen button and a HUD ability button.
enum class Power
{
    Fly,
    Slam,
    Sprint
};
struct PowerButton
{
    Power power;
    /// The button name the ability reads.
    const char* input;
    /// Printed on the HUD button.
    const char* label;
};
/// In HUD order.
const std::vector<PowerButton>& PowerButtons();
/// Publishes a power's HUD ability button.
std::shared_ptr<game::TransformVar> AbilityButtonVariable(Power power);
/// The point the hero faces in flight, published by the hero template ahead of the camera.
std::shared_ptr<game::TransformVar> FlyAimPointVariable();

/// The hero's root transform, published by the hero template.
std::shared_ptr<game::TransformVar> PlayerVariable();
/// The hero's meshes (his skeleton with its body parts), published by the hero template and
/// hidden by the camera shots that ask for it.
std::shared_ptr<game::TransformVar> PlayerMeshesVariable();
/// The hero's head bone, published by the hero template; enemies aim their eyes and heads at it.
std::shared_ptr<game::TransformVar> PlayerHeadVariable();
/// The gameplay camera's transform, published by the camera rig.
std::shared_ptr<game::TransformVar> CameraVariable();
/// The camera's follow target, published by the hero template and taken over by the rig.
std::shared_ptr<game::TransformVar> CameraLookAtPointVariable();
/// The HUD's health bar, published by the HUD and taken by the hero's health.
std::shared_ptr<game::TransformVar> HealthSliderVariable();
std::shared_ptr<game::Grounder> HeroGrounder();
/// Ground locomotion, jump, fall and land, flight, boost, dodges, the super-hero landing, the
/// ground slam, the combo, guard, reactions and deaths, with every parameter the hero's
/// components use.
std::shared_ptr<platform::AnimatorController> HeroAnimatorController();
/// The playable heroes, in index order; the first is the default.
std::shared_ptr<game::CharacterDataList> Characters();
/// Brain, main camera, gameplay virtual camera and impulse source.
std::shared_ptr<platform::Template<game::CameraManager>> CameraRigTemplate();
} // namespace content::hero
