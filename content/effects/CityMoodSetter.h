#pragma once
// Sits in an environment scene and gives the gameplay camera's colour grading that city's look.
#include "content/effects/ScreenEffects.h"

#include "platform/runtime/Component.h"

namespace content
{
/// The camera rig arrives after the environment scene has loaded, so the mood is applied at start
/// and again each time a camera is spawned.
class CityMoodSetter : public platform::Component
{
public:
    CityMood mood = CityMood::Neutral;

    void Start() override { Apply(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();
};
} // namespace content
