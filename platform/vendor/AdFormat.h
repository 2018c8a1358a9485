/*
 * Maps each ad format to its display text and tells full-screen formats from banner ones, both
 * usable at compile time.
 */
#pragma once
// The ad formats the sandbox networks serve.
#include <string_view>

namespace platform::vendor
{
enum class AdFormat
{
    Banner,
    NativeBanner,
    Interstitial,
    Rewarded,
    RewardedInterstitial,
    AppOpen
};

constexpr std::string_view FormatName(AdFormat f)
{
    switch (f)
    {
    case AdFormat::Banner: return "Banner";
    case AdFormat::NativeBanner: return "Native banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
    case AdFormat::AppOpen: return "App open";
    }
    // Reached only by a value outside the enumerators.
    return "Ad";
}

constexpr bool IsFullScreen(AdFormat f)
{
    // Decided by exclusion, so a newly added format counts as full-screen unless it is listed
    // here.
    return f != AdFormat::Banner && f != AdFormat::NativeBanner;
}
} // namespace platform::vendor
