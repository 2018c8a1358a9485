/*
 * Classes the device as phone or tablet from the screen's pixel size and density.
 */
#include "ads/DeviceTypeChecker.h"

#include "platform/runtime/Application.h"

#include <algorithm>
#include <cmath>

namespace TovikAds
{
ENUM_Device_Type DeviceTypeChecker::GetDeviceType()
{
    const float w = static_cast<float>(platform::Screen::Width());
    const float h = static_cast<float>(platform::Screen::Height());
    const float dpi = platform::Screen::Dpi();
    const float shorter = std::max(1.0f, std::min(w, h));
    // The cast drops the fraction: 2400x1080 gives 2, a phone; 1920x1080 gives 1, so the diagonal
    // decides.
    const int ratio = static_cast<int>(std::max(w, h) / shorter);
    // An unknown density gives diagonal 0, hence a phone.
    const float diagonal = dpi > 0 ? std::sqrt((w / dpi) * (w / dpi) + (h / dpi) * (h / dpi)) : 0;
    return ratio > 1 || diagonal <= 6.5f ? ENUM_Device_Type::Phone : ENUM_Device_Type::Tablet;
}
} // namespace TovikAds
