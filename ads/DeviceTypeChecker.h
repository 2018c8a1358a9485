#pragma once
// Phone or tablet, from the screen's shape and size: banner sizes depend on it.

namespace TovikAds
{
enum class ENUM_Device_Type
{
    Tablet = 0,
    Phone = 1,
    other = 2
};

class DeviceTypeChecker
{
public:
    /// Phone when the longer side over the shorter, in whole numbers, exceeds 1, or the diagonal is at
    /// most 6.5 inches; tablet otherwise. Never `other`.
    static ENUM_Device_Type GetDeviceType();
};
} // namespace TovikAds
