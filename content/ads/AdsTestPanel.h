#pragma once
// The developer's ads panel on the start screen, opened by its own button in --dev runs.
namespace platform
{
class Transform;
}

namespace content
{
/// The panel (hidden), the button opening it and the native-banner switch, on the start screen's canvas.
void BuildAdsTestPanel(platform::Transform& canvas);
} // namespace content
