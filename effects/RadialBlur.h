#pragma once
// A radial blur on the camera that fades out quickly after each pulse.
#include "effects/ImageEffect.h"

#include <memory>
#include <string>

namespace game
{
class RadialBlur : public ImageEffect<RadialBlur>
{
public:
    // --- Editor values ---
    /// Current strength; 0 leaves the image as it is.
    float blurAMount = 0.1f;
    /// Samples the shader takes along each pixel's line towards the centre.
    float samples = 6;
    /// Its shader reads the floats named by `amountString` and `samplesString`.
    std::shared_ptr<platform::FullScreenPass> blurMaterial;
    std::string amountString = "_EffectAmount";
    std::string samplesString = "_Samples";

    // --- Operations ---
    /// A fresh pulse: the strength jumps to 0.5 (fades out in 0.25 s of game time).
    void Blur();
    /// Fades the strength towards 0 by twice the frame's game time, then feeds the material.
    void BlurHandler();

protected:
    std::shared_ptr<platform::FullScreenPass> Material() const override { return blurMaterial; }
    void Feed() override { BlurHandler(); }
};
} // namespace game
