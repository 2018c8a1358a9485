#pragma once
// The ad package as the app carries it: the "TovikAds" template, its start-up hook, the sandbox's
// development flags, and the forced interstitial timer's panel on the HUD.
#include "platform/app/Options.h"

namespace platform
{
class Engine;
class RectTransform;
class Transform;
} // namespace platform

namespace content
{
/// Registers the template and the hook; applies --ads-profile and --remove-ads.
void RegisterAds(platform::Engine& engine, const platform::app::Options& options);
/// The forced interstitial timer with its countdown panel, under `parent` (a HUD canvas); returns
/// the panel, which hangs from the top edge.
platform::RectTransform& BuildForcedAdTimer(platform::Transform& parent);
/// Where the shipped data files are: AEGIS_ASSETS when set, else the source tree's assets folder.
std::string AssetsPath(const std::string& relative);
} // namespace content
