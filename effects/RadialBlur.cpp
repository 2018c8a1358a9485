/*
 * Fades the strength set by a pulse and hands it to the blur material.
 */
#include "effects/RadialBlur.h"

#include "platform/runtime/Math.h"
#include "platform/runtime/Time.h"

namespace game
{
namespace
{
constexpr float kPulse = 0.5f;
// Strength lost per second of game time.
constexpr float kFadeRate = 2.0f;
} // namespace

void RadialBlur::Blur() { blurAMount = kPulse; }

void RadialBlur::BlurHandler()
{
    // From 0.5, a 0.02 s frame takes off 0.04 and leaves 0.46; MoveTowards stops at 0.
    if (blurAMount > 0)
        blurAMount = platform::math::MoveTowards(blurAMount, 0.0f, kFadeRate * platform::Time::DeltaTime());
    if (!blurMaterial) return;
    blurMaterial->SetFloat(amountString, blurAMount);
    blurMaterial->SetFloat(samplesString, samples);
}
} // namespace game
