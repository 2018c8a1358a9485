#pragma once
// The hero's health: its bar is the HUD's health slider, and his death fails the quest.
#include "combat/CharacterHealth.h"
#include "core/TransformVar.h"

#include <memory>

namespace game
{
class PlayerHealth : public CharacterHealth
{
public:
    /// Publishes the HUD's health slider.
    std::shared_ptr<TransformVar> m_HealthSlider;

    void Start() override;
    void Dead(const HitData& data) override;
};
} // namespace game
