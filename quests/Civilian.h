#pragma once
// An injured civilian lying in the city: the hero picks him up, carries him and sets him down in
// his safe zone, where he thanks the hero.
#include "player/PickableItem.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class Animator;
class AudioSource;
class HUDNavigationElement;
class Rig;
} // namespace platform

namespace game
{
class AudioClipsList;

class Civilian : public PickableItem
{
public:
    /// The lying pose starts this long after the first frame. [Units: ms]
    static constexpr int kPoseDelayMs = 500;

    // --- Editor values ---
    /// Lying poses; one is picked at random.
    std::vector<std::string> defaultAnimation{"Injured", "Fallen"};
    std::string carryAnimation = "Carry";
    std::string savedAnimation = "ThankU";
    /// Poses the body for carrying; weight 0 or 1.
    platform::Ref<platform::Rig> carryRig;
    platform::Ref<platform::Animator> animator;
    /// Cries for help and thanks.
    std::shared_ptr<AudioClipsList> helpMeClips;
    std::shared_ptr<AudioClipsList> savedClips;
    /// Points at the civilian.
    platform::Ref<platform::HUDNavigationElement> hud;
    platform::Ref<platform::AudioSource> _audioSource;

    // --- Operations ---
    /// The base pick; once carried: the carry pose, the carry rig on, the marker hidden.
    void Pick() override;
    /// The thanks, then the base drop: every drop thanks the hero, wherever it happens.
    void Drop() override;
    /// The thanks pose and one of the thank-you clips.
    void Saved();
    /// One cry for help.
    void HelpMeClipsSounds();

    void Start() override;

private:
    void PlayOnce(const std::shared_ptr<AudioClipsList>& clips);
    void SetCarryRig(float weight);
};
} // namespace game
