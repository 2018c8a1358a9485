/*
 * Builds a scene that plays by itself: BuildGallery lays out the light, street, kiosk, camera and
 * hero, and two components then drive the show every frame. CircleWalker feeds scripted stick and
 * run input, so the hero is moved through the input layer and not by setting its transform.
 * EffectsShow changes the grading and blur it finds on the camera object. The two share no state
 * beyond the clock.
 */
#include "content/effects/EffectsGallery.h"

#include "content/effects/RadarDishes.h"
#include "content/effects/ScreenEffects.h"
#include "content/hero/HeroAssets.h"
#include "content/hero/HeroTemplates.h"
#include "core/TransformVarSet.h"
#include "effects/ColorGrading.h"
#include "effects/RadialBlur.h"
#include "player/CharacterController.h"

#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"

#include <cmath>

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
// One lap of the circle takes this long walking and running; the hero runs from this moment on. [Units: s]
constexpr float kWalkLap = 9;
constexpr float kRunLap = 4;
constexpr float kRunFrom = 6;
// Each mood holds this long; a blur pulse comes this often. [Units: s]
constexpr float kMoodTime = 3;
constexpr float kPulseEvery = 2.5f;

// Steers the hero round a circle by turning the stick, then presses run.
class CircleWalker : public Component
{
public:
    void Update() override
    {
        // Each frame adds its share of a full turn: 0.02 s of a 9 s lap is about 0.014 radians.
        // Running changes only the rate, so the stick direction does not jump at the switch.
        m_angle += Time::DeltaTime() / (m_running ? kRunLap : kWalkLap) * 2.0f * 3.14159265f;
        Input::Script().Hold("Horizontal", std::cos(m_angle));
        Input::Script().Hold("Vertical", std::sin(m_angle));
        if (!m_running && Time::GameTime() > kRunFrom)
        {
            Input::Script().Press("Run");
            m_running = true;
        }
    }

private:
    float m_angle = 0;
    bool m_running = false;
};

// Takes the camera through the city moods and pulses its blur.
class EffectsShow : public Component
{
public:
    void Update() override
    {
        const float t = static_cast<float>(Time::GameTime());
        // Time divided by the hold time and truncated gives the step, and the remainder wraps it:
        // 7 s gives 2, Neutral, and 9 s gives 3, back to HarbourDusk. The literal 3 below must
        // match the length of this list.
        constexpr CityMood moods[] = {CityMood::HarbourDusk, CityMood::DowntownSteel, CityMood::Neutral};
        if (auto* grading = GetComponent<game::ColorGrading>())
            grading->LUT = MoodLut(moods[static_cast<int>(t / kMoodTime) % 3]);
        m_pulse -= Time::DeltaTime();
        if (m_pulse > 0) return;
        // Restarting from the full interval drops any overshoot, so one long frame gives a single
        // pulse and not a burst.
        m_pulse = kPulseEvery;
        if (auto* blur = GetComponent<game::RadialBlur>()) blur->Blur();
    }

private:
    float m_pulse = kPulseEvery;
};

void BuildGallery()
{
    RenderSettings::SetAmbientLight({0.42f, 0.45f, 0.52f});
    auto& sun = GameObject::Create("Sun");
    sun.transform().SetRotation(math::Euler(50, -35, 0));
    sun.AddComponent<Light>().intensity = 1.1f;

    auto& street = GameObject::Create("Street");
    // The box is 1 thick and centred at -0.5, which puts the walking surface at y = 0.
    street.transform().SetPosition({0, -0.5f, 0});
    street.transform().SetLocalScale({60, 1, 60});
    street.AddComponent<MeshRenderer>(Mesh::Box({1, 1, 1}), Material::Create({0.3f, 0.32f, 0.36f}));
    street.AddComponent<BoxCollider>();

    auto& kiosk = GameObject::Create("Kiosk");
    kiosk.transform().SetPosition({-6, 1.25f, 5});
    kiosk.transform().SetLocalScale({3, 2.5f, 3});
    kiosk.AddComponent<MeshRenderer>(Mesh::Box({1, 1, 1}), Material::Create({0.78f, 0.62f, 0.45f}));
    kiosk.AddComponent<BoxCollider>();
    // The kiosk is 2.5 high and centred at 1.25, so its roof is at 2.5; move the dish along with
    // it.
    AddRadarDish(GameObject::Create("Props").transform(), {-6, 2.5f, 5});

    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.SetClearColor({0.62f, 0.72f, 0.84f});
    cam.AddComponent<AudioListener>();
    cam.transform().SetPosition({0, 7, -10});
    cam.transform().LookAt({-1, 1, 1.5f});
    auto& publisher = cam.AddComponent<game::TransformVarSet>();
    publisher.Reference = cam.transform();
    publisher.Hook = hero::CameraVariable();
    AddScreenEffects(cam);
    // Looks up its targets with GetComponent on its own object, so it has to sit on the camera.
    cam.AddComponent<EffectsShow>();

    game::CharacterController& walker = Instantiate(*hero::HeroTemplate(0), {0, 0, -3}, math::Identity());
    walker.gameObject().AddComponent<CircleWalker>();
}
} // namespace

void RegisterEffectsGallery(int buildIndex) { SceneManager::Register("effects-gallery", buildIndex, BuildGallery); }
} // namespace content
