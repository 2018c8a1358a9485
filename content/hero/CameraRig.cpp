/*
 * Builds the third-person camera rig and offers it as one shared template. The rig's root holds
 * the impulse source and the manager; its two children are the real camera with its brain and a
 * virtual camera that trails the hero. The parts meet the rest of the game through shared
 * transform variables: the camera publishes itself, and the virtual camera listens for the look-at
 * point, so no target is needed while the rig is being built.
 */
#include "content/effects/ScreenEffects.h"
#include "content/hero/HeroAssets.h"

#include "content/city/CityBuilder.h"

#include "core/TransformListener.h"
#include "core/TransformVarSet.h"
#include "player/CameraManager.h"
#include "player/PointerCapture.h"

#include "platform/audio/AudioListener.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/ImpulseListener.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"

namespace content::hero
{
using namespace platform;

namespace
{
// --- Tunables ---
constexpr float kFieldOfView = 55;
constexpr float kFarClip = 1200;
// Over the right shoulder, a few metres back. [Units: m]
constexpr Vector3 kShoulder{0.55f, 0.1f, 0};
constexpr float kArm = 0.3f;
constexpr float kDistance = 4.5f;
constexpr Vector3 kDamping{0.1f, 0.25f, 0.2f};

game::CameraManager& BuildRig()
{
    GameObject& rig = GameObject::Create("CameraRig");
    auto& shaker = rig.AddComponent<ImpulseSource>();
    shaker.defaultVelocity = {0, -0.3f, 0};

    GameObject& cameraObject = GameObject::Create("Main Camera", rig.transform());
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetFieldOfView(kFieldOfView);
    camera.SetFarClip(kFarClip);
    camera.SetClearColor(kHorizon);
    auto& brain = cameraObject.AddComponent<CameraBrain>();
    // The follow target moves in the physics step; damping each frame smooths that out.
    brain.updateMethod = CameraBrain::UpdateMethod::LateUpdate;
    cameraObject.AddComponent<AudioListener>();
    AddScreenEffects(cameraObject);
    auto& cameraPublisher = cameraObject.AddComponent<game::TransformVarSet>();
    cameraPublisher.Reference = cameraObject.transform();
    cameraPublisher.Hook = CameraVariable();

    // Follows the published follow target and keeps its rotation, so turning the target orbits.
    GameObject& gameplay = GameObject::Create("GameplayCamera", rig.transform());
    auto& vcam = gameplay.AddComponent<VirtualCamera>();
    // Takes the same constant as the Camera above; changing one alone would leave the two lenses
    // disagreeing.
    vcam.lens.fieldOfView = kFieldOfView;
    vcam.body = VirtualCamera::Body::ThirdPersonFollow;
    vcam.thirdPersonFollow.shoulderOffset = kShoulder;
    vcam.thirdPersonFollow.verticalArmLength = kArm;
    vcam.thirdPersonFollow.cameraDistance = kDistance;
    vcam.thirdPersonFollow.damping = kDamping;
    // The filter names just the Default layer, so geometry on other layers does not count as an
    // obstacle for the camera.
    vcam.thirdPersonFollow.cameraCollisionFilter = LayerMask::GetMask({"Default"});
    gameplay.AddComponent<ImpulseListener>();
    auto& follow = gameplay.AddComponent<game::TransformListener>();
    follow.value = CameraLookAtPointVariable();
    // The callback keeps a Ref and looks it up on each call, so a change that arrives after the
    // virtual camera is gone does nothing. A null target is passed on as it is and clears both
    // follow and lookAt.
    follow.OnValueChanged.AddListener(&vcam, [camera = Ref<VirtualCamera>(vcam)](Transform* target) {
        if (VirtualCamera* c = camera.Get())
        {
            c->follow = target;
            c->lookAt = target;
        }
    });

    auto& manager = rig.AddComponent<game::CameraManager>();
    manager.m_Player = PlayerVariable();
    manager.CameraLookAtPoint = CameraLookAtPointVariable();
    manager.CameraBrain = brain;
    manager.DefaultCameraShaker = shaker;
    rig.AddComponent<game::PointerCapture>();
    // The template is typed by CameraManager, so the builder returns that component from the root.
    return manager;
}
} // namespace

std::shared_ptr<Template<game::CameraManager>> CameraRigTemplate()
{
    // Created on the first call; later calls return the same template.
    static const auto rig = std::make_shared<Template<game::CameraManager>>("CameraRig", BuildRig);
    return rig;
}
} // namespace content::hero
