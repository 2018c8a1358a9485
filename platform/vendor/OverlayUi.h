#pragma once
// Building blocks of the sandbox overlays: a top-most canvas kept across scene loads, labels, buttons.
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"

#include <functional>
#include <string>

namespace platform
{
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace platform

namespace platform::vendor::overlayui
{
// Drawing order above every game canvas: banners, then full-screen ads, then consent forms, then the
// system's own dialogs and notifications.
inline constexpr int kBannerOrder = 20000;
inline constexpr int kFullScreenOrder = 30000;
inline constexpr int kConsentOrder = 31000;
inline constexpr int kSystemDialogOrder = 32000;
inline constexpr int kNotificationOrder = 33000;
inline constexpr Color kTestAdYellow{1.0f, 0.82f, 0.1f, 1};

/// A root overlay canvas that survives scene loads; the caller destroys it.
GameObject& Canvas(const std::string& name, int sortingOrder);
/// A full-screen shade that catches every touch.
Image& Blocker(Transform& parent, Color color);
Image& Panel(Transform& parent, Vector2 size, Vector2 anchor, Vector2 offset, Color color);
Text& Label(Transform& parent, const std::string& text, float fontSize, Vector2 size, Vector2 offset,
            Color color = Color::White());
Button& Action(Transform& parent, const std::string& label, Vector2 size, Vector2 offset,
               std::function<void()> onClick);
/// Takes the overlay off screen now and frees it at the end of the frame.
void Remove(Ref<GameObject>& root);
} // namespace platform::vendor::overlayui
