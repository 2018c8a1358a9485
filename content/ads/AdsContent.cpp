/*
 * Builds the ad package's objects and ties them to the engine. RegisterAds hands the template a
 * pointer to BuildTovikAds, adds the loader's start-up hook and then applies the development
 * options. The builder puts the managers and the configuration loader on one root object, with the
 * ID texts read through ShippedText and AssetsPath. BuildForcedAdTimer stands apart from that
 * root: it builds the countdown under a parent chosen by its caller.
 */
#include "content/ads/AdsContent.h"

#include "ads/AdsConfigLoader.h"
#include "ads/AdsLoader.h"
#include "ads/AdsManager.h"
#include "ads/AppTracking.h"
#include "ads/GDPRManager.h"
#include "ads/GoogleAdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "ads/NativeAdsManager.h"
#include "ads/TovikAnalytics.h"
#include "ads/game/WatchAdController.h"
#include "content/ads/NativeContent.h"
#include "content/scenes/FlowUi.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/TextAsset.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vendor/AdSandbox.h"
#include "platform/vendor/LocalNotifications.h"

#include <cstdlib>
#include <memory>

namespace content
{
namespace
{
using namespace platform;

// --- Tunables ---
constexpr float kForceAdTime = 120;
constexpr Vector2 kTimerPanelSize{1000, 90};

// A file that cannot be loaded is logged and comes back as null, so the build of the root goes on
// and the text fields of the configuration loader may be null.
std::shared_ptr<TextAsset> ShippedText(const char* file)
{
    auto text = TextAsset::Load(AssetsPath(std::string("ads/") + file));
    if (!text) Log::Warning(std::string("Ad configuration text file missing: ") + file);
    return text;
}

Transform& BuildTovikAds()
{
    GameObject& root = GameObject::Create("TovikAds");
    auto& ads = root.AddComponent<TovikAds::AdsManager>();
    ads.Banner = TovikAds::AdsManager::BannerType::SmallBanner;
    ads.BannerBehaviourOnHide = TovikAds::AdsManager::BannerBehavior::DestroyBanner;
    ads.NativeBehaviourOnHide = TovikAds::AdsManager::NativeBehavior::DestroyNative;
    ads.Memory = TovikAds::AdsManager::Ram::RAM_1024;
    ads.AssignOrder();

    auto& config = root.AddComponent<TovikAds::AdsConfigLoader>();
    // Both platforms' configurations and ID texts are filled in; no choice between them is made
    // here.
    config.adsConfigAndroid = std::make_shared<TovikAds::AdsConfigAndroid>();
    config.adsConfigIOS = std::make_shared<TovikAds::AdsConfigIOS>();
    config.androidIdsTextFile = ShippedText("AndroidIds.txt");
    config.iOSIdsTextFile = ShippedText("iOSIds.txt");

    root.AddComponent<TovikAds::GoogleAdsManager>();
    root.AddComponent<TovikAds::MaxAdsManager>();
    root.AddComponent<TovikAds::LevelPlayAdsManager>();
    root.AddComponent<TovikAds::GDPRManager>();
    root.AddComponent<TovikAds::AppTracking>();
    root.AddComponent<TovikAds::NativeAdsManager>();
    root.AddComponent<TovikAds::TovikAnalytics>();
    BuildNotifications(root.transform());
    return root.transform();
}
} // namespace

// An unset and an empty AEGIS_ASSETS both fall back to the built-in folder. The slash is added
// here, so `relative` starts without one: with AEGIS_ASSETS=/data, "ads/iOSIds.txt" becomes
// "/data/ads/iOSIds.txt".
std::string AssetsPath(const std::string& relative)
{
    const char* overridden = std::getenv("AEGIS_ASSETS");
    return std::string(overridden && *overridden ? overridden : AEGIS_ASSETS_DIR) + "/" + relative;
}

void RegisterAds(Engine& engine, const app::Options& options)
{
    Resources::Register(std::make_shared<Template<Transform>>("TovikAds", &BuildTovikAds));
    engine.AddStartupHook(&TovikAds::AdsLoader::OnRuntimeInitialized);
    if (!options.adsProfile.empty()) vendor::AdSandbox::Get().UsePreset(options.adsProfile);
    // The option can set this flag but not clear it: a run without it leaves the stored value as
    // it was.
    if (options.removeAds) Prefs::SetInt("RemoveAds", 1);
    if (options.notifications) vendor::LocalNotifications::Get().SetListed(true);
    if (options.updateNotice) OfferUpdateNotice();
}

RectTransform& BuildForcedAdTimer(Transform& parent)
{
    // The controller sits on the holder and the panel is its child, so hiding the panel leaves the
    // object that carries the timer active.
    GameObject& holder = GameObject::Create("WatchAdController", parent);
    auto& timer = holder.AddComponent<game::WatchAdController>();
    timer.forceAdTime = kForceAdTime;

    Image& panel = DefaultControls::CreatePanel("TimerPanel", holder.transform(), kTimerPanelSize);
    // Neither the panel nor its text takes part in raycasts, so touches reach the controls beneath
    // the countdown.
    panel.raycastTarget = false;
    flowui::Pin(panel.rectTransform(), {0.5f, 1}, {0, -150});
    Text& text = DefaultControls::CreateText("TimerText", panel.transform(), "", 40, kTimerPanelSize);
    text.color = flowui::kGold;
    text.raycastTarget = false;
    timer.timerPanel = panel.gameObject();
    timer.timerTxt = text;
    return panel.rectTransform();
}
} // namespace content
