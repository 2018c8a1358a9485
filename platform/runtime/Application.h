#pragma once
// Application and device facade: quitting, links, identity, reachability, focus, memory and screen.
#include "platform/runtime/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform
{
enum class NetworkReachability
{
    NotReachable,
    ViaCarrierDataNetwork,
    ViaLocalAreaNetwork
};

enum class RuntimePlatform
{
    LinuxPlayer,
    Android,
    IPhonePlayer
};

/// A phone or desktop whose memory and screen the engine reports (--device).
struct DeviceProfile
{
    std::string name;
    int systemMemoryMB;
    int screenWidth;
    int screenHeight;
    float dpi;
    RuntimePlatform platform;
};

namespace Application
{
void Quit();
bool IsQuitting();
/// Opens an http or https link in the user's browser, spawned without a shell. False otherwise.
bool OpenURL(std::string_view url);
const std::string& Version();
const std::string& ProductName();
const std::string& Identifier();
RuntimePlatform Platform();
bool IsEditor();
NetworkReachability InternetReachability();
void SetInternetReachability(NetworkReachability r);
bool IsFocused();
/// Called by the window layer (and tests) when focus changes; reaches OnApplicationFocus.
void SetFocused(bool focused);
int TargetFrameRate();
/// -1: platform default.
void SetTargetFrameRate(int fps);
/// Folder of the persistent store and other user data.
const std::string& PersistentDataPath();
void SetPersistentDataPath(std::string path);
/// Links opened so far (kept for tests and the headless log).
const std::vector<std::string>& OpenedURLs();
} // namespace Application

namespace SystemInfo
{
/// [Units: MB]
int SystemMemorySize();
std::string DeviceModel();
} // namespace SystemInfo

namespace Screen
{
int Width();
int Height();
float Dpi();
/// The window layer reports its size here.
void SetSize(int width, int height);
/// -1 never sleeps, -2 system setting.
int SleepTimeout();
void SetSleepTimeout(int timeout);
} // namespace Screen

namespace QualitySettings
{
int VSyncCount();
void SetVSyncCount(int count);
/// Fraction of the window the 3D image is rendered at, in (0, 1].
float RenderScale();
void SetRenderScale(float scale);
} // namespace QualitySettings

namespace Device
{
/// Known profiles: "desktop" (the machine itself) and phones.
const std::vector<DeviceProfile>& Profiles();
/// Switches the emulated device; false for an unknown name.
bool Use(std::string_view name);
const DeviceProfile& Current();
} // namespace Device
} // namespace platform
