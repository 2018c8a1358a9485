/*
 * Binds the hero's health to the HUD slider and reports his death as a failed quest.
 */
#include "combat/PlayerHealth.h"

#include "core/EventManager.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Slider.h"

namespace game
{
void PlayerHealth::Start()
{
    // An absent or empty variable leaves HealthBar as it was.
    if (m_HealthSlider && !m_HealthSlider->IsNull())
        if (platform::Transform* slider = m_HealthSlider->Value()) HealthBar = slider->GetComponent<platform::Slider>();
    CharacterHealth::Start();
}

void PlayerHealth::Dead(const HitData& data)
{
    CharacterHealth::Dead(data);
    EventManager::OnQuestFailedInvoke();
}
} // namespace game
