#pragma once
// The sandbox behind the ad networks' client libraries: the three libraries, each network's side,
// the profile, the clock and random numbers, the event queue that reaches the game, the libraries'
// own worker thread, the one full-screen ad on screen at a time (which holds the game as a phone's
// system does), the debugging screens, and the development counters.
#include "platform/runtime/Engine.h"
#include "platform/vendor/RewardLedger.h"
#include "platform/vendor/SandboxProfile.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::vendor
{
class SandboxAdNetwork;
class FullScreenAdOverlay;
class DebugScreenOverlay;
class SandboxGoogleAds;
class SandboxMax;
class SandboxLevelPlay;

class AdSandbox final : public EngineSystem
{
public:
    /// The running engine's sandbox; reads "ads_sandbox.json" in the data folder when first used.
    static AdSandbox& Get();
    AdSandbox();
    ~AdSandbox() override;

    // --- Profile ---
    /// The profile new networks start from.
    SandboxProfile& Profile() { return m_profile; }
    /// Switches every network to a preset; false for an unknown name.
    bool UsePreset(std::string_view name);
    /// Reads a settings file: {"profile": name, "seed": n, "consentRegion": r, "autoClose": b,
    /// "networks": {"A": {"fillRate": x, ...}}}. Logs and ignores a malformed file.
    void LoadSettings(const std::string& path);

    // --- The client libraries the adapters use ---
    SandboxGoogleAds& Google();
    SandboxMax& Max();
    SandboxLevelPlay& LevelPlay();

    // --- Each network's side, by its letter (profiles, counters) ---
    SandboxAdNetwork& Network(std::string_view letter, std::string_view displayName = {});

    // --- Shared by the sandbox clients ---
    double Now() const;
    /// [Limit: 0..1]
    double Random01();
    /// Runs `fn` on the main thread once `seconds` of real time have passed and the game is not held.
    void After(double seconds, std::function<void()> fn);
    /// A full-screen ad on screen or about to open.
    bool FullScreenOpen() const { return m_reserved || m_fullScreen != nullptr; }
    /// Claims the screen for a full-screen ad that opens at its next event delivery.
    void Reserve() { m_reserved = true; }
    /// Covers the screen with `overlay`, holding the game until it closes.
    void Open(std::unique_ptr<FullScreenAdOverlay> overlay);
    /// Runs `fn` on the libraries' own worker thread, in the order given (as some libraries call back).
    void OffMainThread(std::function<void()> fn);
    /// No worker job queued or running.
    bool WorkerIdle() const;
    /// A library operation must come from the main thread; a call from elsewhere is counted.
    void CheckMainThread(std::string_view operation);
    /// A library's debugging screen over the game, listing `network`'s inventory.
    void OpenDebugScreen(const std::string& title, const SandboxAdNetwork& network);
    bool DebugScreenOpen() const { return m_debugScreen != nullptr; }

    // --- Development counters ---
    RewardLedger& Rewards() { return m_rewards; }
    /// Library operations called off the main thread so far.
    int OffMainThreadCalls() const { return m_offMainThreadCalls; }
    /// Ads, banners, views, overlays, queued events and worker jobs the sandbox holds now.
    size_t LiveObjects() const;

    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;
    void OnPostLateUpdate();
    void OnShutdown() override;
    void OnApplicationFocus(bool focused) override;

private:
    struct Pending
    {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    SandboxProfile m_profile;
    std::mt19937_64 m_random;
    std::map<std::string, std::unique_ptr<SandboxAdNetwork>, std::less<>> m_networks;
    std::vector<Pending> m_pending;
    uint64_t m_seq = 0;
    void StopWorker();

    std::unique_ptr<FullScreenAdOverlay> m_fullScreen;
    std::unique_ptr<DebugScreenOverlay> m_debugScreen;
    bool m_reserved = false;
    bool m_holding = false;
    std::unique_ptr<SandboxGoogleAds> m_google;
    std::unique_ptr<SandboxMax> m_max;
    std::unique_ptr<SandboxLevelPlay> m_levelPlay;
    RewardLedger m_rewards;
    std::thread::id m_mainThread = std::this_thread::get_id();
    std::atomic<int> m_offMainThreadCalls = 0;
    // The libraries' worker thread and its queue.
    std::thread m_worker;
    mutable std::mutex m_workMutex;
    std::condition_variable m_workReady;
    std::deque<std::function<void()>> m_work;
    bool m_workerBusy = false;
    bool m_stopWorker = false;
};
} // namespace platform::vendor
