#pragma once
// The sandbox behind the ad-network clients: its profile, its clock and random numbers, the event
// queue that reaches the game, and the one full-screen ad on screen at a time, which holds the game
// as a phone's system does.
#include "platform/runtime/Engine.h"
#include "platform/vendor/SandboxProfile.h"

#include <functional>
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

    // --- Networks, by their letter ---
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
    /// Covers the screen with `overlay`, holding the game (`hold`) until it closes.
    void Open(bool hold, std::unique_ptr<FullScreenAdOverlay> overlay);
    /// Runs `fn` on a worker thread (as some networks' libraries call back); joined at shutdown.
    void OffMainThread(std::function<void()> fn);

    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;
    void OnPostLateUpdate();
    void OnShutdown() override;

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
    std::unique_ptr<FullScreenAdOverlay> m_fullScreen;
    bool m_reserved = false;
    bool m_holding = false;
    std::vector<std::thread> m_workers;
};
} // namespace platform::vendor
