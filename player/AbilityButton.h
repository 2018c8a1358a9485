#pragma once
// An ability's HUD button: the uses left, the countdown of a timed ability and the watch-an-ad
// badge of a spent one. Hidden until its ability initialises.
#include "platform/runtime/Component.h"

namespace platform
{
class Image;
class Text;
class Transform;
} // namespace platform

namespace game
{
class AbilityButton : public platform::Component
{
public:
    // --- Editor values ---
    /// The counter group; hidden for unlimited abilities.
    platform::Ref<platform::Transform> uiParent;
    /// Radial fill of the time left.
    platform::Ref<platform::Image> m_AbilityTimerSlider;
    /// The watch-an-ad badge.
    platform::Ref<platform::Image> AD;
    platform::Ref<platform::Text> m_AbilityCountText;
    platform::Ref<platform::Text> m_AbilityTimerText;

    void Start() override;
};
} // namespace game
