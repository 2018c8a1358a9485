#pragma once
// The camera's full-screen effects as the editor would have set them up: the radial blur and
// lookup-texture grading shader, and a graded lookup texture for each city mood.
#include <memory>

namespace platform
{
class FullScreenPass;
class GameObject;
class Texture;
} // namespace platform

namespace content
{
enum class CityMood
{
    /// No grading: every colour maps to itself.
    Neutral,
    /// Late sun over the water: warm highlights, teal shadows, a little extra colour.
    HarbourDusk,
    /// Steel and glass at noon: cooler, harder contrast, muted colour.
    DowntownSteel,
};

/// The 256 x 16 lookup strip of a mood (16 cells of 16 x 16; red across a cell, green up, blue by
/// cell), made once and shared.
std::shared_ptr<platform::Texture> MoodLut(CityMood mood);
/// A fresh material for both camera effects in one pass: the radial blur ("_EffectAmount",
/// "_Samples"), then the lookup-texture grading ("_LUT", "_Contribution") of the blurred image.
std::shared_ptr<platform::FullScreenPass> CameraEffectsMaterial();
/// Puts ColorGrading (neutral until a city sets its mood) and RadialBlur on a camera's object,
/// sharing one fresh material of CameraEffectsMaterial().
void AddScreenEffects(platform::GameObject& camera);
} // namespace content
