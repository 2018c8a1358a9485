#include "combat/EnemyHealth.h"

#include "ai/AIController.h"
#include "core/MevMethods.h"
#include "core/Singleton.h"
#include "player/CameraManager.h"
#include "quests/UIManager.h"

#include "platform/camera/CameraBrain.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"

#include <charconv>

namespace game
{
using namespace platform;

namespace
{
constexpr Color kDamageColor{1, 0, 0, 1};

/// The shortest text that reads back as `value`: "10", "7.5".
std::string NumberText(float value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
} // namespace

void EnemyHealth::Start()
{
    CharacterHealth::Start();
    m_AIController = GetComponent<AIController>();
    const std::vector<Canvas*> canvases = GetComponentsInChildren<Canvas>(true);
    m_Canvas = canvases.empty() ? nullptr : canvases.front();
    const CameraManager* rig = CameraManager::Instance();
    const CameraBrain* brain = rig ? rig->CameraBrain.Get() : nullptr;
    m_Camera = brain ? brain->GetComponent<Camera>() : nullptr;
    m_Collider = GetComponent<Collider>();
}

void EnemyHealth::Damage(const HitData& Data)
{
    // Whatever its condition: a hit on a dead thug still moves its AI (and death takes it back).
    if (AIController* ai = m_AIController.Get()) ai->TransitionToState(m_BattleWanderingState);
    if (Recovering) return;
    if (!Death)
        if (UIManager* ui = RequireService<UIManager>("UIManager"))
        {
            // Over the head, where the bar is: from the feet it would float off the screen's bottom.
            Canvas* bar = m_Canvas.Get();
            ui->POP_DamageText(NumberText(Data.Damage), bar ? bar->transform() : transform(), kDamageColor);
        }
    CharacterHealth::Damage(Data);
}

void EnemyHealth::Dead(const HitData& data)
{
    if (AIController* ai = m_AIController.Get()) ai->ResetCombat();
    if (Collider* collider = m_Collider.Get()) collider->SetEnabled(false);
    CharacterHealth::Dead(data);
}

void EnemyHealth::LateUpdate()
{
    Canvas* canvas = m_Canvas.Get();
    const Camera* camera = m_Camera.Get();
    if (!canvas || !camera) return;
    // Its back to the camera: a world-space canvas reads from behind its forward.
    MevMethods::LookAtInverse(camera->transform().Position(), canvas->transform());
}
} // namespace game
