/*
 * Runs the ad simulation from the engine's Ads phase: callbacks queued with After wait in
 * m_pending until OnPostLateUpdate finds them due and the engine not held. Open installs the
 * single full-screen overlay and holds the engine; the same per-frame step ticks that overlay and
 * lifts the hold when it finishes. Jobs given to OffMainThread take another path, through a
 * mutex-guarded queue to one worker thread started on demand. Networks and client libraries are
 * created on first request, and a new network copies the current profile.
 */
#include "platform/vendor/AdSandbox.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/vendor/DebugScreenOverlay.h"
#include "platform/vendor/FullScreenAdOverlay.h"
#include "platform/vendor/GoogleBannerView.h"
#include "platform/vendor/GoogleFullScreenAd.h"
#include "platform/vendor/SandboxAdNetwork.h"
#include "platform/vendor/SandboxGoogleAds.h"
#include "platform/vendor/SandboxLevelPlay.h"
#include "platform/vendor/SandboxMax.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace platform::vendor
{
namespace
{
// Keys missing from the JSON keep the value already in `p`, which lets a file be layered over a
// preset and a network's section over both. A value of the wrong type throws, to be caught in
// LoadSettings.
void ReadProfileFields(const nlohmann::json& j, SandboxProfile& p)
{
    p.fillRate = std::clamp(j.value("fillRate", p.fillRate), 0.0, 1.0);
    p.minLatency = std::max(0.0, j.value("minLatency", p.minLatency));
    // Needs the minimum settled first: minLatency 3 over a stored maxLatency of 1 makes both 3.
    p.maxLatency = std::max(p.minLatency, j.value("maxLatency", p.maxLatency));
    p.showFailureRate = std::clamp(j.value("showFailureRate", p.showFailureRate), 0.0, 1.0);
    p.rewardCompletion = std::clamp(j.value("rewardCompletion", p.rewardCompletion), 0.0, 1.0);
    p.consentRegion = j.value("consentRegion", p.consentRegion);
    p.consentUpdateError = j.value("consentUpdateError", p.consentUpdateError);
    p.autoClose = j.value("autoClose", p.autoClose);
}
} // namespace

AdSandbox& AdSandbox::Get()
{
    return Engine::Get().System<AdSandbox>();
}

// The same configured seed repeats the same random sequence, until a settings file supplies its
// own.
AdSandbox::AdSandbox() : m_random(Engine::Get().Config().seed * 0x9E3779B97F4A7C15ull + 17)
{
    const std::string dir = Application::PersistentDataPath();
    if (!dir.empty())
    {
        const auto path = std::filesystem::path(dir) / "ads_sandbox.json";
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) LoadSettings(path.string());
    }
}

AdSandbox::~AdSandbox()
{
    // Destroying a std::thread that is still joinable terminates the process, so the worker is
    // joined here even if OnShutdown never ran.
    StopWorker();
}

SandboxGoogleAds& AdSandbox::Google()
{
    if (!m_google) m_google = std::make_unique<SandboxGoogleAds>(*this);
    return *m_google;
}

SandboxMax& AdSandbox::Max()
{
    if (!m_max) m_max = std::make_unique<SandboxMax>(*this);
    return *m_max;
}

SandboxLevelPlay& AdSandbox::LevelPlay()
{
    if (!m_levelPlay) m_levelPlay = std::make_unique<SandboxLevelPlay>(*this);
    return *m_levelPlay;
}

bool AdSandbox::UsePreset(std::string_view name)
{
    auto preset = SandboxProfile::Preset(name);
    if (!preset) return false;
    // Keep the settings that are not about fill and timing.
    preset->consentRegion = m_profile.consentRegion;
    preset->consentUpdateError = m_profile.consentUpdateError;
    preset->autoClose = m_profile.autoClose;
    m_profile = *preset;
    // Replaces each network's whole profile, including its own overrides; LoadSettings therefore
    // applies the "networks" section last.
    for (auto& [letter, network] : m_networks) network->profile = m_profile;
    return true;
}

void AdSandbox::LoadSettings(const std::string& path)
{
    try
    {
        std::ifstream in(path);
        // A file that cannot be opened reads as empty input, which makes the parser throw and ends
        // in the catch below.
        const nlohmann::json j = nlohmann::json::parse(in);
        if (j.contains("profile") && !UsePreset(j.at("profile").get<std::string>()))
            Log::Warning("Ads sandbox: unknown profile '" + j.at("profile").get<std::string>() + "'");
        if (j.contains("seed")) m_random.seed(j.at("seed").get<uint64_t>());
        ReadProfileFields(j, m_profile);
        for (auto& [letter, network] : m_networks) network->profile = m_profile;
        if (j.contains("networks"))
            for (const auto& [letter, fields] : j.at("networks").items())
                ReadProfileFields(fields, Network(letter).profile);
    }
    catch (const std::exception& e)
    {
        Log::Error("Ads sandbox: cannot read " + path + ": " + e.what());
    }
}

// The display name and profile count only when the network is created; later calls with the same
// letter return the existing one unchanged.
SandboxAdNetwork& AdSandbox::Network(std::string_view letter, std::string_view displayName)
{
    auto it = m_networks.find(letter);
    if (it == m_networks.end())
    {
        it = m_networks
                 .emplace(std::string(letter),
                          std::make_unique<SandboxAdNetwork>(*this, std::string(letter),
                                                             std::string(displayName.empty() ? letter : displayName),
                                                             m_profile))
                 .first;
    }
    return *it->second;
}

double AdSandbox::Now() const
{
    return Time::RealtimeSinceStartup();
}

double AdSandbox::Random01()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
}

void AdSandbox::After(double seconds, std::function<void()> fn)
{
    // A negative delay becomes due at once, and the sequence number settles ties. The work mutex
    // does not cover m_pending, so this belongs on the main thread.
    m_pending.push_back({Now() + std::max(0.0, seconds), m_seq++, std::move(fn)});
}

void AdSandbox::Open(std::unique_ptr<FullScreenAdOverlay> overlay)
{
    m_reserved = false;
    m_fullScreen = std::move(overlay);
    m_holding = true;
    Engine::Get().SetHeld(true);
}

void AdSandbox::OffMainThread(std::function<void()> fn)
{
    std::lock_guard lock(m_workMutex);
    m_work.push_back(std::move(fn));
    if (!m_worker.joinable())
        m_worker = std::thread([this] {
            std::unique_lock lock(m_workMutex);
            for (;;)
            {
                m_workReady.wait(lock, [this] { return m_stopWorker || !m_work.empty(); });
                // Waking to an empty queue means a stop was requested. With two jobs still queued
                // at that moment, both run before the thread returns.
                if (m_work.empty()) return;
                auto job = std::move(m_work.front());
                m_work.pop_front();
                // Set before unlocking, so WorkerIdle cannot mistake an emptied queue for a
                // finished job.
                m_workerBusy = true;
                lock.unlock();
                // Runs unlocked so that a job may itself call OffMainThread. An exception escaping
                // it would terminate the process.
                job();
                lock.lock();
                m_workerBusy = false;
            }
        });
    m_workReady.notify_one();
}

bool AdSandbox::WorkerIdle() const
{
    std::lock_guard lock(m_workMutex);
    return m_work.empty() && !m_workerBusy;
}

// Finishes the jobs already queued, then ends the thread.
void AdSandbox::StopWorker()
{
    {
        // Changing the flag under the mutex keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(m_workMutex);
        m_stopWorker = true;
    }
    m_workReady.notify_one();
    // Joined after the lock is released, since the worker needs the mutex to finish. Clearing the
    // flag afterwards lets a later OffMainThread start a new thread.
    if (m_worker.joinable()) m_worker.join();
    m_stopWorker = false;
}

void AdSandbox::CheckMainThread(std::string_view operation)
{
    // The main thread here is the one that constructed the sandbox.
    if (std::this_thread::get_id() == m_mainThread) return;
    ++m_offMainThreadCalls;
    std::fprintf(stderr, "Ads sandbox: %.*s called off the main thread\n", static_cast<int>(operation.size()),
                 operation.data());
}

void AdSandbox::OpenDebugScreen(const std::string& title, const SandboxAdNetwork& network)
{
    std::vector<std::string> lines;
    for (const auto& [format, unit] : network.Inventory())
        lines.push_back(std::string(FormatName(format)) + " ready - " + unit);
    m_debugScreen = std::make_unique<DebugScreenOverlay>(title, lines);
}

size_t AdSandbox::LiveObjects() const
{
    size_t n = m_pending.size() + (m_fullScreen ? 1 : 0) + (m_debugScreen ? 1 : 0);
    for (const auto& [letter, network] : m_networks) n += network->LiveObjects();
    n += static_cast<size_t>(GoogleFullScreenAd::Live() + GoogleBannerView::Live());
    std::lock_guard lock(m_workMutex);
    // A running job has already left the queue, so it is added separately: two queued and one
    // running add 3.
    return n + m_work.size() + (m_workerBusy ? 1 : 0);
}

void AdSandbox::OnApplicationFocus(bool focused)
{
    // A focus change does not create the Google client if nothing has asked for it yet.
    if (m_google) m_google->OnApplicationFocus(focused);
}

void AdSandbox::OnPostLateUpdate()
{
    const double now = Now();
    if (m_debugScreen && m_debugScreen->Closed()) m_debugScreen.reset();
    if (m_fullScreen && m_fullScreen->Tick(now))
    {
        m_fullScreen.reset();
        // Lifted before the Held check below, so callbacks can go out in the frame the ad closes.
        if (m_holding) Engine::Get().SetHeld(false);
        m_holding = false;
    }
    if (Engine::Get().Held()) return;
    // Due events in the order they were queued; events queued meanwhile wait for the next frame.
    std::vector<Pending> due;
    auto split = std::stable_partition(m_pending.begin(), m_pending.end(),
                                       [now](const Pending& p) { return p.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(m_pending.end()));
    // Due entries leave m_pending before any callback runs, because a callback may call After and
    // reallocate the vector.
    m_pending.erase(split, m_pending.end());
    // Due time comes first, then queue order: entries due at 5.0 (seq 3), 4.8 (seq 4) and 5.0 (seq
    // 7) run as 4, 3, 7.
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& p : due) p.fn();
}

void AdSandbox::OnShutdown()
{
    // Worker jobs are completed while the objects below still exist; pending callbacks are dropped
    // without running.
    StopWorker();
    m_pending.clear();
    m_fullScreen.reset();
    m_debugScreen.reset();
    m_reserved = false;
    m_google.reset();
    m_max.reset();
    m_levelPlay.reset();
    m_networks.clear();
}
std::span<const Phase> AdSandbox::Phases() const
{
    // Static because the returned span only points at the array, which must outlive the call.
    static constexpr Phase kPhases[] = {Phase::Ads};
    return kPhases;
}

void AdSandbox::Run(Phase)
{
    OnPostLateUpdate();
}
} // namespace platform::vendor
