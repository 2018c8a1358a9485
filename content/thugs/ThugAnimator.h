#pragma once
// The thugs' animation controllers: free and fighting-stance locomotion, looking about, the detect
// and target-lost moments, the ready pose, one fighting style's combo, and the reactions and
// deaths every fighter shares.
#include <memory>

namespace platform
{
class AnimatorController;
}

namespace content::thugs
{
enum class FightingStyle
{
    /// Haymaker, uppercut: slow and heavy.
    Brawler,
    /// Double jab, cross, body hook: quick.
    Boxer,
    /// Front kick, spinning back fist.
    Kicker
};

/// Blows in the style's combo.
int ComboLength(FightingStyle style);
/// One controller per style, built once.
std::shared_ptr<platform::AnimatorController> ThugAnimatorController(FightingStyle style);
} // namespace content::thugs
