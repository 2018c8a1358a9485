// The downloaded ad configuration: any bytes as the response body, applied to a running ad package
// (orchestrator, loader, adapters), as the download routine does.
#include "ads/AdsConfigLoader.h"
#include "ads/AdsManager.h"
#include "ads/GoogleAdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "ads/NativeAdsManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Scene.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
struct Package
{
    std::unique_ptr<platform::Engine> engine;
    platform::Ref<TovikAds::AdsManager> ads;
    platform::Ref<TovikAds::AdsConfigLoader> loader;

    Package()
    {
        platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
        platform::EngineConfig config;
        config.fixedFrameTime = 0.02f;
        config.dataDir = (std::filesystem::temp_directory_path() / "aegis-fuzz-remote-config").string();
        std::filesystem::create_directories(config.dataDir);
        engine = std::make_unique<platform::Engine>(config);
        platform::SceneManager::Register("Fuzz", 0, [this] {
            auto& root = platform::GameObject::Create("TovikAds");
            ads = root.AddComponent<TovikAds::AdsManager>();
            ads->SetEnabled(false);
            loader = root.AddComponent<TovikAds::AdsConfigLoader>();
            loader->SetEnabled(false);
            loader->adsConfigAndroid = std::make_shared<TovikAds::AdsConfigAndroid>();
            loader->adsConfigIOS = std::make_shared<TovikAds::AdsConfigIOS>();
            root.AddComponent<TovikAds::GoogleAdsManager>();
            root.AddComponent<TovikAds::MaxAdsManager>();
            root.AddComponent<TovikAds::LevelPlayAdsManager>();
            root.AddComponent<TovikAds::NativeAdsManager>();
        });
        platform::SceneManager::LoadScene("Fuzz", platform::LoadSceneMode::Single);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Package package;
    TovikAds::AdsManager& ads = *package.ads;
    ads.InterstitalAdsOrder = ads.RewardedAdsOrder = "AIM";
    ads.AssignOrder();
    try
    {
        package.loader->ApplyRemoteConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    catch (const std::exception&)
    {
        // Rejected input: the routine logs it and stops, as the fuzzer expects nothing else.
    }
    // What an apply leaves behind must still be usable by the next request.
    ads.ShowAds();
    ads.ShowRewardedAds();
    package.engine->Frame();
    return 0;
}
