/*
 * Builds a small lit yard with a ground plane, a fixed camera and the pair of training dummies,
 * and registers it as a scene. Registration hands over the builder, so the objects are made when
 * the scene is built.
 */
#include "content/combat/CombatYard.h"

#include "content/combat/TrainingDummies.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"

namespace content::combat
{
using namespace platform;

namespace
{
// The dummies stand this far ahead of the way's start. [Units: m]
constexpr Vector3 kStart{0, 0, -7};
// Gives the way its direction. The way runs along +Z, and 7 m from z = -7 puts the pair level with
// z = 0, the spot the camera looks at.
constexpr Vector3 kGoal{0, 0, 10};

void BuildYard()
{
    RenderSettings::SetAmbientLight({0.42f, 0.45f, 0.5f});
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetRotation(math::Euler(50, 30, 0));
    sun.AddComponent<Light>();

    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<MeshRenderer>(Mesh::Plane({40, 40}), Material::Create({0.5f, 0.48f, 0.42f}));

    GameObject& camera = GameObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 2.2f, -6});
    camera.transform().LookAt({0, 0.9f, 0});
    camera.AddComponent<Camera>().SetFieldOfView(50);

    GameObject& dummies = GameObject::Create("Dummies");
    PlaceTrainingDummies(kStart, kGoal, dummies.transform());
}
} // namespace

void RegisterCombatYard(int buildIndex) { SceneManager::Register("combat-yard", buildIndex, BuildYard); }
} // namespace content::combat
