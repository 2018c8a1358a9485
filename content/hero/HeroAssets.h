#pragma once
// The shared assets of the hero and the gameplay camera rig: the variables through which the
// hero, the camera and the rest of the game find each other, the ground checker, the hero's
// animation controller, the character list and the camera rig template.
#include <memory>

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
/// The hero's root transform, published by the hero template.
std::shared_ptr<game::TransformVar> PlayerVariable();
/// The gameplay camera's transform, published by the camera rig.
std::shared_ptr<game::TransformVar> CameraVariable();
/// The camera's follow target, published by the hero template and taken over by the rig.
std::shared_ptr<game::TransformVar> CameraLookAtPointVariable();
std::shared_ptr<game::Grounder> HeroGrounder();
/// Ground locomotion, jump, fall and land, with every parameter the hero's components use.
std::shared_ptr<platform::AnimatorController> HeroAnimatorController();
/// The playable heroes, in index order; the first is the default.
std::shared_ptr<game::CharacterDataList> Characters();
/// Brain, main camera, gameplay virtual camera and impulse source.
std::shared_ptr<platform::Template<game::CameraManager>> CameraRigTemplate();
} // namespace content::hero
