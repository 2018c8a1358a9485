#pragma once
// The ad package in a headless world: the "TovikAds" object with every component, sandbox networks
// whose fill each test sets, and frames that can wait for real worker threads.
#include "support/World.h"

#include "ads/AdsConfigLoader.h"
#include "ads/AdsManager.h"
#include "ads/GDPRManager.h"
#include "ads/GoogleAdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "ads/NativeAdsManager.h"
#include "ads/TovikAnalytics.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TextAsset.h"
#include "platform/vendor/AdSandbox.h"
#include "platform/vendor/SandboxAdNetwork.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace adstest
{
using namespace TovikAds;
using platform::vendor::AdFormat;

/// Shipped Android text with every unit configured; `extra` lines are appended.
inline std::string AndroidText(const std::string& extra = {})
{
    return "BannerIDX:Xshipped/banner\nInterstitialIDX:Xshipped/inter\nRewardedIDX:Xshipped/rewarded\n"
           "LevelPlayKeyX:Xshipped-key\nAppLovinInterstitialIDX:Xshipped/max-inter\n"
           "AppLovinRewardedIDX:Xshipped/max-rewarded\nAppLovinAppOpenIDX:Xshipped/max-app-open\n" +
           extra;
}

struct AdsWorld
{
    struct Options
    {
        /// The orchestrator runs its start-up routine (consent, banner, app-open).
        bool startUp = false;
        std::string androidText = AndroidText();
        /// Fill of each network letter "A", "M", "I" before the package starts.
        double fillA = 0, fillM = 0, fillI = 0;
        /// Reuse a data folder (a later run of the same install); empty: a fresh one.
        std::string dataDir;
    };

    platform::test::World w;
    platform::Ref<AdsManager> ads;
    platform::Ref<AdsConfigLoader> loader;
    platform::Ref<GoogleAdsManager> google;
    platform::Ref<MaxAdsManager> max;
    platform::Ref<LevelPlayAdsManager> levelPlay;
    platform::Ref<NativeAdsManager> native;

    AdsWorld() : AdsWorld(Options{}) {}
    explicit AdsWorld(Options o) : w(platform::test::World::Settings{0.02f, 1, o.dataDir})
    {
        platform::Log::SetEnabled(true);
        auto& sandbox = platform::vendor::AdSandbox::Get();
        sandbox.Profile().minLatency = sandbox.Profile().maxLatency = 0.1;
        Network("A").profile = sandbox.Profile();
        Network("A").profile.fillRate = o.fillA;
        Network("M").profile = sandbox.Profile();
        Network("M").profile.fillRate = o.fillM;
        Network("I").profile = sandbox.Profile();
        Network("I").profile.fillRate = o.fillI;
        w.LoadScene("Ads", [this, o] {
            auto& root = platform::GameObject::Create("TovikAds");
            ads = root.AddComponent<AdsManager>();
            ads->Banner = AdsManager::BannerType::SmallBanner;
            ads->AssignOrder();
            loader = root.AddComponent<AdsConfigLoader>();
            loader->adsConfigAndroid = std::make_shared<AdsConfigAndroid>();
            loader->adsConfigIOS = std::make_shared<AdsConfigIOS>();
            loader->androidIdsTextFile = std::make_shared<platform::TextAsset>("AndroidIds", o.androidText);
            google = root.AddComponent<GoogleAdsManager>();
            max = root.AddComponent<MaxAdsManager>();
            levelPlay = root.AddComponent<LevelPlayAdsManager>();
            native = root.AddComponent<NativeAdsManager>();
            root.AddComponent<GDPRManager>();
            root.AddComponent<TovikAnalytics>();
            if (!o.startUp)
            {
                // Without its start-up routine the orchestrator still needs its adapters.
                ads->SetEnabled(false);
                ads->googleAdsManager = google;
                ads->maxAdsManager = max;
                ads->levelPlayAdsManager = levelPlay;
                ads->GetRam();
            }
        });
    }

    static platform::vendor::SandboxAdNetwork& Network(const char* letter)
    {
        return platform::vendor::AdSandbox::Get().Network(letter);
    }

    /// Initialises the networks and waits for the loads of the first reload.
    void InitAndLoad()
    {
        ads->Init();
        w.RunFor(1.5);
        // A loaded machine can hold the library's worker past those frames; its answers land on the next ones.
        if (!platform::vendor::AdSandbox::Get().WorkerIdle())
        {
            RunUntilReal([] { return platform::vendor::AdSandbox::Get().WorkerIdle(); });
            w.RunFor(0.5);
        }
    }

    /// Runs frames until `pred` holds, letting real time pass for worker threads.
    bool RunUntilReal(const std::function<bool()>& pred, double wallSeconds = 10)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (std::chrono::steady_clock::now() < end)
        {
            if (pred()) return true;
            w.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }
};

/// Options with the fill rate of each network letter ("A", "M", "I").
inline AdsWorld::Options Filled(double a, double m, double i)
{
    AdsWorld::Options o;
    o.fillA = a;
    o.fillM = m;
    o.fillI = i;
    return o;
}
} // namespace adstest
