/*
 * Answers the game's questions about application, screen, quality and device from one shared
 * AppState, created on first use. The selected device profile supplies platform, memory and dpi,
 * and also the screen size unless it is the desktop, which uses the size given to SetSize.
 * Quitting and focus changes are recorded here first and then passed to the engine if one exists.
 * OpenURL is the one call that starts another process.
 */
#include "platform/runtime/Application.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace platform
{
namespace
{
// Reads name and number pairs and skips the rest of each line, which holds the unit. "MemTotal:
// 16384000 kB" gives 16000.
int ReadMachineMemoryMB()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long kb = 0;
    while (meminfo >> key >> kb)
    {
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
        meminfo.ignore(256, '\n');
    }
    // Used when the file can't be opened or holds no such entry.
    return 4096;
}

std::string DefaultDataPath()
{
    // A variable that is set but empty counts as unset, so the next choice is tried.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/aegis-city";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/aegis-city";
    return "./aegis-data";
}

struct AppState
{
    bool quitting = false;
    bool focused = true;
    int targetFrameRate = -1;
    int vSync = 1;
    float renderScale = 1.0f;
    int sleepTimeout = -2;
    NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
    std::string dataPath = DefaultDataPath();
    std::vector<std::string> opened;
    std::vector<DeviceProfile> profiles;
    size_t current = 0;
    int screenWidth = 1280, screenHeight = 720;

    // The desktop must stay first: Screen::Width and Height take index 0 to mean the real window
    // size.
    AppState()
    {
        // Landscape phones, as the game is played, and the desktop itself.
        profiles = {
            {"desktop", ReadMachineMemoryMB(), 1280, 720, 96.0f, RuntimePlatform::LinuxPlayer},
            {"phone-low", 2000, 1600, 720, 270.0f, RuntimePlatform::Android},
            {"phone-mid", 3999, 2400, 1080, 400.0f, RuntimePlatform::Android},
            {"phone-high", 8192, 2400, 1080, 400.0f, RuntimePlatform::Android},
            {"phone-ios", 6144, 2532, 1170, 460.0f, RuntimePlatform::IPhonePlayer},
            {"tablet", 6144, 2560, 1600, 320.0f, RuntimePlatform::Android},
        };
    }
};

AppState& A()
{
    static AppState s;
    return s;
}

// Every component of every loaded object hears focus changes.
void BroadcastFocus(bool focused)
{
    if (!Engine::Exists()) return;
    for (const auto& system : Engine::Get().Systems()) system->OnApplicationFocus(focused);
    // Handlers may destroy objects or change components, so the targets are collected first and
    // each reference is checked again before its call.
    std::vector<Ref<Component>> targets;
    ForEachActiveObject([&](GameObject& g) {
        for (size_t i = 0; i < g.ComponentCount(); ++i)
            if (g.ComponentAt(i).IsActiveAndEnabled()) targets.emplace_back(g.ComponentAt(i));
        return true;
    });
    for (auto& t : targets)
        if (t) t->OnApplicationFocus(focused);
}
} // namespace

namespace Application
{
void Quit()
{
    // The flag is set even without an engine, and nothing here clears it.
    A().quitting = true;
    if (Engine::Exists()) Engine::Get().RequestQuit();
}

bool IsQuitting() { return A().quitting; }

bool OpenURL(std::string_view url)
{
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web || url.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos)
    {
        Log::Warning("OpenURL refused a link that is not http or https");
        return false;
    }
    // Recorded before launching, so the link stays in the list even if the launcher fails to
    // start.
    A().opened.emplace_back(url);
    if (Engine::Exists() && Engine::Get().Config().headless)
    {
        Log::Info("OpenURL (headless): " + std::string(url));
        return true;
    }
    // Spawned directly, never through a shell, so the link cannot become a command.
    const std::string link(url);
    char arg0[] = "xdg-open";
    // posix_spawnp wants non-const pointers, hence the array and the cast. `link` must outlive the
    // call because argv points into it.
    char* argv[] = {arg0, const_cast<char*>(link.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    {
        Log::Warning("OpenURL: no browser launcher (xdg-open) available");
        return false;
    }
    // The launcher hands the link to the browser and exits; waiting for it keeps it from
    // lingering as a zombie until the game ends.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    // True means the launcher started, not that a page opened.
    return true;
}

const std::string& Version()
{
    static const std::string v = "0.1.0";
    return v;
}
const std::string& ProductName()
{
    static const std::string v = "Aegis City";
    return v;
}
const std::string& Identifier()
{
    static const std::string v = "city.aegis.game";
    return v;
}
RuntimePlatform Platform() { return Device::Current().platform; }
bool IsEditor() { return false; }
NetworkReachability InternetReachability() { return A().reachability; }
void SetInternetReachability(NetworkReachability r) { A().reachability = r; }
bool IsFocused() { return A().focused; }

void SetFocused(bool focused)
{
    // A repeated report of the same state neither saves nor notifies again.
    if (A().focused == focused) return;
    // Set before the broadcast, so handlers asking IsFocused() get the new state.
    A().focused = focused;
    // Losing focus is the last safe moment on a phone: write the store now.
    if (!focused) Prefs::Save();
    BroadcastFocus(focused);
}

int TargetFrameRate() { return A().targetFrameRate; }
void SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
const std::string& PersistentDataPath() { return A().dataPath; }
void SetPersistentDataPath(std::string path) { A().dataPath = std::move(path); }
const std::vector<std::string>& OpenedURLs() { return A().opened; }
} // namespace Application

namespace SystemInfo
{
int SystemMemorySize() { return Device::Current().systemMemoryMB; }
std::string DeviceModel() { return Device::Current().name; }
} // namespace SystemInfo

namespace Screen
{
int Width() { return A().current == 0 ? A().screenWidth : Device::Current().screenWidth; }
int Height() { return A().current == 0 ? A().screenHeight : Device::Current().screenHeight; }
float Dpi() { return Device::Current().dpi; }
void SetSize(int width, int height)
{
    // At least 1, so a window reported as 0 by 0 can't cause a division by zero in an aspect
    // ratio. The size is kept while a phone profile is active and applies again on return to the
    // desktop.
    A().screenWidth = std::max(1, width);
    A().screenHeight = std::max(1, height);
}
int SleepTimeout() { return A().sleepTimeout; }
void SetSleepTimeout(int timeout) { A().sleepTimeout = timeout; }
} // namespace Screen

namespace QualitySettings
{
int VSyncCount() { return A().vSync; }
void SetVSyncCount(int count) { A().vSync = std::clamp(count, 0, 4); }
float RenderScale() { return A().renderScale; }
// A scale of 0 becomes 0.05, so the image never shrinks to nothing, and 3 becomes 2.
void SetRenderScale(float scale) { A().renderScale = std::clamp(scale, 0.05f, 2.0f); }
} // namespace QualitySettings

namespace Device
{
const std::vector<DeviceProfile>& Profiles() { return A().profiles; }

// The name must match exactly; an unknown one leaves the current device in place.
bool Use(std::string_view name)
{
    const auto& p = A().profiles;
    for (size_t i = 0; i < p.size(); ++i)
    {
        if (p[i].name == name)
        {
            A().current = i;
            return true;
        }
    }
    return false;
}

// The index only changes to one found in the list, and the list is fixed after construction, so it
// stays in range.
const DeviceProfile& Current() { return A().profiles[A().current]; }
} // namespace Device
} // namespace platform
