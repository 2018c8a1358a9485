/*
 * Subscribes to camera spawns only while enabled; each run hands the current ColorGrading instance
 * the LUT for its mood, or does nothing without an instance.
 */
#include "content/effects/CityMoodSetter.h"

#include "core/EventManager.h"
#include "effects/ColorGrading.h"

namespace content
{
void CityMoodSetter::OnEnable() { game::EventManager::OnCameraSpawned.Add(this, &CityMoodSetter::Apply); }

void CityMoodSetter::OnDisable() { game::EventManager::OnCameraSpawned.Remove(this, &CityMoodSetter::Apply); }

void CityMoodSetter::Apply()
{
    if (game::ColorGrading* grading = game::ColorGrading::Instance()) grading->LUT = MoodLut(mood);
}
} // namespace content
