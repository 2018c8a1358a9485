#pragma once
// The camera's full-screen effects as the editor would have set them up: the grading and blur
// shaders, and a graded lookup texture for each city mood.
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
/// A fresh grading material: "_LUT" and "_Contribution" over the image.
std::shared_ptr<platform::FullScreenPass> GradingMaterial();
/// A fresh radial blur material: "_EffectAmount" and "_Samples".
std::shared_ptr<platform::FullScreenPass> BlurMaterial();
/// Puts ColorGrading (neutral until a city sets its mood) and RadialBlur on a camera's object,
/// each with a material of its own.
void AddScreenEffects(platform::GameObject& camera);
} // namespace content
