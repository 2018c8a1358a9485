#pragma once
// Layout helpers and small scene behaviours shared by the splash, start screen and start-up
// template.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <functional>
#include <string>

namespace platform
{
class Button;
class Canvas;
class Image;
class RectTransform;
class Transform;
} // namespace platform

namespace content::flowui
{
/// Layouts are made for this screen and scaled to the real one.
inline constexpr platform::Vector2 kReference{1920, 1080};
inline constexpr platform::Color kGold{1.0f, 0.78f, 0.22f, 1};
inline constexpr platform::Color kNight{0.04f, 0.05f, 0.1f, 1};

/// Anchors and pivots `rt` at `anchor` (fractions of the parent) and offsets it there.
platform::RectTransform& Pin(platform::RectTransform& rt, platform::Vector2 anchor, platform::Vector2 offset);
/// A screen-overlay canvas under `parent`, scaled from kReference.
platform::Canvas& OverlayCanvas(const std::string& name, int sortingOrder,
                                platform::Transform* parent = nullptr);
/// A flat image filling its parent.
platform::Image& FullScreen(const std::string& name, platform::Transform& parent, platform::Color color);
/// A button that clicks with the interface sound and calls `onClick` while `owner` lives.
platform::Button& SoundButton(const std::string& name, platform::Transform& parent, const std::string& label,
                              platform::Vector2 size, platform::Object* owner, std::function<void()> onClick);

/// A spinning ring of `diameter` canvas units centred `offset` from `anchor` in `parent`.
platform::Image& LoadingSpinner(platform::Transform& parent, float diameter, platform::Vector2 anchor,
                                platform::Vector2 offset);

/// Turns its object about the screen axis: loading indicators. Real time, so it spins while the
/// game is paused.
class Spinner : public platform::Component
{
public:
    /// [Units: degrees per second]
    float speed = -270;
    void Update() override;
};
} // namespace content::flowui
