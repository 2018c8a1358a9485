/*
 * Pushes the lookup texture and its blend weight into the grading material.
 */
#include "effects/ColorGrading.h"

#include "platform/render/Texture.h"

namespace game
{
void ColorGrading::SetValuies()
{
    if (!LutMaterial) return;
    LutMaterial->SetTexture("_LUT", LUT);
    LutMaterial->SetFloat("_Contribution", Contribution);
}
} // namespace game
