#pragma once
// Builders for the standard widgets with the built-in sprites, as content lays screens out.
#include "platform/runtime/Math.h"
#include "platform/ui/TextGenerator.h"

#include <memory>
#include <string>

namespace platform
{
class Button;
class Canvas;
class Image;
class OnScreenButton;
class OnScreenLookPad;
class OnScreenStick;
class RectTransform;
class Slider;
class Sprite;
class Text;
class Toggle;
class Transform;

/// Each builder makes a new object under `parent` (centred, anchors in the middle) and returns its
/// widget; callers then set anchors, size and colours. Child names follow the usual layout
/// ("Text", "Background", "Checkmark", "Fill", "Handle"), so object paths stay predictable.
namespace DefaultControls
{
/// Colours of the default look.
inline constexpr Color kPanelColor{0.08f, 0.1f, 0.14f, 0.82f};
inline constexpr Color kButtonColor{0.16f, 0.45f, 0.85f, 1};
inline constexpr Color kTextColor{1, 1, 1, 1};

/// A root screen-overlay canvas scaled from `referenceResolution` (match 0.5: between width and height).
Canvas& CreateCanvas(const std::string& name, Vector2 referenceResolution = {1920, 1080}, float match = 0.5f,
                     int sortingOrder = 0);
/// An empty element.
RectTransform& CreateRect(const std::string& name, Transform& parent, Vector2 size = {100, 100});
/// A rounded, nine-sliced panel.
Image& CreatePanel(const std::string& name, Transform& parent, Vector2 size, Color color = kPanelColor);
/// An image of `sprite` (empty: flat colour).
Image& CreateImage(const std::string& name, Transform& parent, Vector2 size,
                   std::shared_ptr<Sprite> sprite = nullptr, Color color = Color::White());
Text& CreateText(const std::string& name, Transform& parent, const std::string& text, float fontSize = 28,
                 Vector2 size = {400, 60}, TextAnchor alignment = TextAnchor::MiddleCenter);
/// A rounded button with a centred label child "Text".
Button& CreateButton(const std::string& name, Transform& parent, const std::string& label,
                     Vector2 size = {320, 80});
/// A box ("Background", with "Checkmark") and a label ("Label") to its right.
Toggle& CreateToggle(const std::string& name, Transform& parent, const std::string& label,
                     Vector2 size = {360, 60});
/// Track ("Background"), "Fill Area/Fill" and "Handle Slide Area/Handle", left to right.
Slider& CreateSlider(const std::string& name, Transform& parent, Vector2 size = {400, 40});
/// A bar that shows a Slider's value (health bars): track ("Background") and "Fill Area/Fill",
/// not interactable, no handle.
Slider& CreateBar(const std::string& name, Transform& parent, Vector2 size, Color fillColor);
/// A ring with a knob ("Knob") feeding two axes.
OnScreenStick& CreateStick(const std::string& name, Transform& parent, float diameter = 260);
/// A round touch button feeding `buttonName`, with a label child "Text".
OnScreenButton& CreateOnScreenButton(const std::string& name, Transform& parent,
                                     const std::string& buttonName, const std::string& label,
                                     float diameter = 150);
/// An invisible area that turns finger drags into look motion.
OnScreenLookPad& CreateLookPad(const std::string& name, Transform& parent, Vector2 size);
} // namespace DefaultControls
} // namespace platform
