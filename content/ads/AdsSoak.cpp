/*
 * Puts the ad package under load while the game is played and measures how it copes. The start-up
 * hook creates one watcher component that outlives scene changes. Its Update runs three
 * independent schedules on the real-time clock (rewarded ads, trips to the background, object
 * counts) and also tracks how long the game was held or its time scale stood at zero. OnDestroy
 * prints the totals, so the results appear when the watcher is torn down. The duration sets the
 * sampling windows and does not end the run.
 */
#include "content/ads/AdsSoak.h"

#include "core/Mev_AdsCalling.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/vendor/AdSandbox.h"

#include <algorithm>
#include <cstdio>

namespace content
{
namespace
{
using namespace platform;

// --- Tunables [Units: s, real time] ---
constexpr double kRewardedEvery = 40;
constexpr double kBackgroundEvery = 150;
constexpr double kBackgroundFor = 2;
constexpr double kSampleEvery = 5;
/// Start-up (consent, first loads) is left out of the early peak.
constexpr double kWarmUp = 60;

class AdsSoak : public Component
{
public:
    // In seconds. The hook overwrites this default right after adding the component.
    double duration = 1800;

    void Update() override
    {
        // The gap between two Updates, less the frame's own delta, is time in which no frame got
        // through: 30.02 s apart with a delta of 0.02 s counts as 30 s held. The negative start
        // value of m_lastUpdate skips the first frame, which has no predecessor.
        const double now = Time::RealtimeSinceStartup();
        // Frames stop reaching Update while a full-screen ad holds the game.
        if (m_lastUpdate >= 0) m_longestHeld = std::max(m_longestHeld, now - m_lastUpdate - Time::UnscaledDeltaTime());
        m_lastUpdate = now;
        TrackTimeScale(now);
        if (now >= m_nextRewarded)
        {
            // Counted from now and not from the missed deadline, so an ad that holds the game past
            // several deadlines is followed by one request instead of a burst.
            m_nextRewarded = now + kRewardedEvery;
            ++m_rewardedRequests;
            game::Mev_AdsCalling::ShowRewarded();
        }
        // m_nextBackground keeps its value during the trip, because the return is timed from it.
        // The first trip starts at 60 + 150 / 2 = 135 s and ends at 137 s, and the next is then
        // due at 287 s.
        if (!m_inBackground && now >= m_nextBackground)
        {
            m_inBackground = true;
            Application::SetFocused(false);
        }
        else if (m_inBackground && now >= m_nextBackground + kBackgroundFor)
        {
            m_inBackground = false;
            m_nextBackground = now + kBackgroundEvery;
            Application::SetFocused(true);
        }
        if (now >= m_nextSample)
        {
            m_nextSample = now + kSampleEvery;
            Sample(now);
        }
    }

    void OnDestroy() override
    {
        auto& sandbox = vendor::AdSandbox::Get();
        const auto& rewards = sandbox.Rewards();
        // Results go to stdout: the release log is off.
        std::printf("RESULT soak_seconds %.0f s\n", Time::RealtimeSinceStartup());
        std::printf("RESULT rewarded_requests %d requests\n", m_rewardedRequests);
        std::printf("RESULT rewards_granted %lld rewards\n", static_cast<long long>(rewards.Granted()));
        std::printf("RESULT rewards_duplicated %lld\n", static_cast<long long>(rewards.Duplicated()));
        std::printf("RESULT rewards_lost %lld\n", static_cast<long long>(rewards.Lost()));
        std::printf("RESULT ad_objects_early_peak %zu objects\n", m_earlyPeak);
        std::printf("RESULT ad_objects_late_peak %zu objects\n", m_latePeak);
        std::printf("RESULT time_scale_zero_longest_s %.1f s\n", m_longestZero);
        std::printf("RESULT game_held_longest_s %.1f s\n", m_longestHeld);
        std::printf("RESULT library_calls_off_main_thread %d calls\n", sandbox.OffMainThreadCalls());
        // Flushed by hand, since stdout is buffered when it goes to a file or a pipe.
        std::fflush(stdout);
    }

private:
    // m_zeroSince holds the moment the time scale reached zero, and -1 while time runs. The
    // maximum is updated on each frame of a pause, so one still going on at the end is counted
    // too.
    void TrackTimeScale(double now)
    {
        if (Time::TimeScale() > 0)
        {
            m_zeroSince = -1;
            return;
        }
        if (m_zeroSince < 0) m_zeroSince = now;
        m_longestZero = std::max(m_longestZero, now - m_zeroSince);
    }

    void Sample(double now)
    {
        // With 1800 s the early window runs from 60 to 600 s and the late one starts at 1200 s. A
        // late peak well above the early one means that ad objects pile up. At 180 s or less the
        // early window is empty and its peak stays 0.
        const size_t live = vendor::AdSandbox::Get().LiveObjects();

        // The first and the last third of the run, after the start-up.
        if (now >= kWarmUp && now < duration / 3) m_earlyPeak = std::max(m_earlyPeak, live);
        if (now >= duration * 2 / 3) m_latePeak = std::max(m_latePeak, live);
    }

    double m_lastUpdate = -1;
    double m_nextRewarded = kWarmUp;
    double m_nextBackground = kWarmUp + kBackgroundEvery / 2;
    bool m_inBackground = false;
    double m_nextSample = 0;
    double m_zeroSince = -1;
    double m_longestZero = 0;
    double m_longestHeld = 0;
    int m_rewardedRequests = 0;
    size_t m_earlyPeak = 0;
    size_t m_latePeak = 0;
};
} // namespace

void StartAdsSoak(Engine& engine, double seconds)
{
    // `seconds` is captured by value because the hook can run after this function has returned.
    engine.AddStartupHook(
        [seconds]
        {
            GameObject& watcher = GameObject::Create("AdsSoak");
            watcher.AddComponent<AdsSoak>().duration = seconds;
            DontDestroyOnLoad(watcher);
        });
}
} // namespace content
