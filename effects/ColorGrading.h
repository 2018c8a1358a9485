#pragma once
// Full-screen colour grading through a lookup texture, on the camera.
#include "effects/ImageEffect.h"

#include <memory>

namespace platform
{
class Texture;
}

namespace game
{
class ColorGrading : public ImageEffect<ColorGrading>
{
public:
    // --- Editor values ---
    /// A strip of 16 cells of 16 x 16 (256 x 16 pixels): red across a cell, green up it, blue by cell.
    std::shared_ptr<platform::Texture> LUT;
    /// 0 keeps the ungraded colour, 1 replaces it with the graded one. [Limit: 0 .. 1]
    float Contribution = 1;
    /// Its shader reads the texture "_LUT" and the float "_Contribution".
    std::shared_ptr<platform::FullScreenPass> LutMaterial;

    // --- Operations ---
    /// Writes `LUT` and `Contribution` into the material, when there is one.
    void SetValuies();

protected:
    std::shared_ptr<platform::FullScreenPass> Material() const override { return LutMaterial; }
    void Feed() override { SetValuies(); }
};
} // namespace game
