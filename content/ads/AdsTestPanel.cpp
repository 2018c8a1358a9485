/*
 * Lays out a developer panel with one button for each operation of the ad test script. A static
 * table pairs button labels with member functions, and BuildAdsTestPanel walks it section by
 * section, placing a title and then rows of buttons from the top of the canvas downwards. The
 * buttons call into one script component, which lives on the panel itself. The panel is hidden
 * once it is filled, and a separate button on the canvas shows it again.
 */
#include "content/ads/AdsTestPanel.h"

#include "ads/NativeAdsController.h"
#include "ads/TestAdsScript.h"
#include "content/scenes/FlowUi.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content
{
namespace
{
using namespace platform;
using flowui::Pin;
using TovikAds::TestAdsScript;

// --- Tunables ---
constexpr Vector2 kOpenButton{260, 80};
constexpr Vector2 kCell{340, 54};
constexpr float kGap = 10;
constexpr int kColumns = 5;
constexpr float kFontSize = 20;
/// Below the banner that shows at the top centre. [Units: canvas units]
constexpr float kContentTop = -185;
constexpr Color kSectionInk{1, 0.82f, 0.1f, 1};
constexpr Color kOff{1, 0, 0, 1};

// A button label and the member function it runs. The pointer is bound to no object; the click
// handler supplies the panel's script.
struct Operation
{
    const char* name;
    void (TestAdsScript::*run)();
};

// A titled block of the panel. The title serves as both the object's name and the shown text, and
// like the operation names it points to a string literal, so nothing here owns memory.
struct Section
{
    const char* title;
    std::vector<Operation> operations;
};

// One button per operation, named as the operation it is bound to.
const std::vector<Section>& Sections()
{
    using T = TestAdsScript;
    // Built on the first call and kept from then on. The order here is the order on screen, and a
    // new entry needs no layout change, because BuildAdsTestPanel works out rows and heights from
    // the sizes.
    static const std::vector<Section> sections = {
        {"Orchestrator",
         {{"ShowAds", &T::ShowAds},
          {"ShowRewardedAds", &T::ShowRewardedAds},
          {"ShowAppOpen", &T::ShowAppOpen},
          {"NativeState", &T::NativeState},
          {"RemoveAds", &T::RemoveAds},
          {"RemoveAllAds", &T::RemoveAllAds},
          {"RevertRemoveAds", &T::RevertRemoveAds},
          {"RevertRemoveAllAds", &T::RevertRemoveAllAds},
          {"RateUs", &T::RateUs},
          {"MoreGames", &T::MoreGames},
          {"OpenPolicy", &T::OpenPolicy}}},
        {"AdMob",
         {{"ShowAdmobBanner", &T::ShowAdmobBanner},
          {"HideAdmobBanner", &T::HideAdmobBanner},
          {"ShowAdmobInterstitial", &T::ShowAdmobInterstitial},
          {"LoadAdmobInterstitial", &T::LoadAdmobInterstitial},
          {"ShowAdmobRewardedVideo", &T::ShowAdmobRewardedVideo},
          {"LoadAdmobRewardedVideo", &T::LoadAdmobRewardedVideo},
          {"ShowAdmobRewardedInterstitial", &T::ShowAdmobRewardedInterstitial},
          {"LoadAdmobRewardedInterstitial", &T::LoadAdmobRewardedInterstitial},
          {"ShowAdmobNativeBanner", &T::ShowAdmobNativeBanner},
          {"HideAdmobNativeBanner", &T::HideAdmobNativeBanner},
          {"ShowAdmobAppOpen", &T::ShowAdmobAppOpen},
          {"LoadAdmobAppOpen", &T::LoadAdmobAppOpen}}},
        {"LevelPlay",
         {{"ShowLevelPlayBanner", &T::ShowLevelPlayBanner},
          {"HideLevelPlayBanner", &T::HideLevelPlayBanner},
          {"ShowLevelPlayInterstitial", &T::ShowLevelPlayInterstitial},
          {"LoadLevelPlayInterstitial", &T::LoadLevelPlayInterstitial},
          {"ShowLevelPlayRewardedVideo", &T::ShowLevelPlayRewardedVideo},
          {"LoadLevelPlayRewardedVideo", &T::LoadLevelPlayRewardedVideo}}},
        {"MAX",
         {{"ShowMAXBanner", &T::ShowMAXBanner},
          {"HideMAXBanner", &T::HideMAXBanner},
          {"ShowMAXInterstitial", &T::ShowMAXInterstitial},
          {"LoadMAXnterstitial", &T::LoadMAXnterstitial},
          {"ShowMAXRewardedVideo", &T::ShowMAXRewardedVideo},
          {"LoadMAXRewardedVideo", &T::LoadMAXRewardedVideo},
          {"ShowMAXNativeBanner", &T::ShowMAXNativeBanner},
          {"HideMAXNativeBanner", &T::HideMAXNativeBanner},
          {"ShowMAXAppOpen", &T::ShowMAXAppOpen},
          {"LoadMAXAppOpen", &T::LoadMAXAppOpen}}},
    };
    return sections;
}
} // namespace

void BuildAdsTestPanel(Transform& canvas)
{
    // Outside dev runs this returns before anything is created, so the canvas gets neither the
    // panel nor the button that opens it.
    if (!Engine::Get().Config().dev) return;

    // Outside the panel, so closing the panel leaves the native banner as the switch set it.
    GameObject& nativeSwitch = GameObject::Create("NativeAdsController");
    // The switch starts inactive, in step with the kOff colour given to the NativeState button
    // below.
    nativeSwitch.SetActive(false);
    nativeSwitch.AddComponent<TovikAds::NativeAdsController>();

    Image& panel = flowui::FullScreen("AdsTestPanel", canvas, {0.03f, 0.04f, 0.08f, 0.94f});
    // The click handlers hold references to this script and to the panel, so the panel has to live
    // as long as the buttons. That matters most for the open button, which is a child of the
    // canvas and not of the panel.
    auto& script = panel.gameObject().AddComponent<TestAdsScript>();
    script.NativeAdsController = nativeSwitch;
    Text& heading = DefaultControls::CreateText("Heading", panel.transform(), "ADS TEST PANEL", 40, {500, 60},
                                                TextAnchor::MiddleLeft);
    heading.fontStyle = FontStyle::Bold;
    heading.color = flowui::kGold;
    Pin(heading.rectTransform(), {0, 1}, {60, -30});

    // Five cells of 340 and four gaps of 10 make 1740 units, which are centred on the canvas by
    // the offsets below.
    const float width = kColumns * kCell.x + (kColumns - 1) * kGap;
    // Offset from the top edge, growing more negative downwards. It is the running cursor of the
    // layout: each title and each block of rows moves it on.
    float y = kContentTop;
    for (const Section& section : Sections())
    {
        Text& title = DefaultControls::CreateText(section.title, panel.transform(), section.title, 30, {width, 40},
                                                  TextAnchor::MiddleLeft);
        title.color = kSectionInk;
        Pin(title.rectTransform(), {0.5f, 1}, {0, y});
        y -= 40;
        for (size_t i = 0; i < section.operations.size(); ++i)
        {
            // Each handler gets its own copy of the member pointer through `run`, so it does not
            // depend on this loop variable after the loop has moved on.
            const Operation op = section.operations[i];
            // x is the centre of a column: the first lies at -870 + 170 = -700 and each further
            // one 350 to the right. Operation 7 falls in column 2 of row 1, so it sits at x = 0,
            // one row step of 64 below the first row.
            const float x = -width / 2 + kCell.x / 2 + static_cast<float>(i % kColumns) * (kCell.x + kGap);
            const float row = y - static_cast<float>(i / kColumns) * (kCell.y + kGap);
            Button& b = flowui::SoundButton(op.name, panel.transform(), op.name, kCell, &script,
                                            [&script, run = op.run] { (script.*run)(); });
            b.GetComponentInChildren<Text>()->fontSize = kFontSize;
            Pin(b.rectTransform(), {0.5f, 1}, {x, row});
            // The one button that also shows a state. The script is given its image, and the
            // starting colour is set here.
            if (op.run == &TestAdsScript::NativeState)
            {
                script.NativeButton = *b.GetComponent<Image>();
                script.NativeButton->color = kOff;
            }
        }
        // Adding kColumns - 1 before the integer division rounds up, so a part-filled row takes
        // its full height. The 11 operations of the first section need (11 + 4) / 5 = 3 rows,
        // which moves y by 3 * 64 + 12 = 204.
        y -= static_cast<float>((section.operations.size() + kColumns - 1) / kColumns) * (kCell.y + kGap) + 12;
    }

    Button& close = flowui::SoundButton("Close", panel.transform(), "CLOSE", {300, 80}, &script,
                                        [&panel] { panel.gameObject().SetActive(false); });
    close.GetComponent<Image>()->color = {0.55f, 0.18f, 0.2f, 1};
    Pin(close.rectTransform(), {1, 1}, {-40, -24});
    // Hidden after its children are in place. The open button below is created on the canvas, so
    // it stays visible while the panel is closed.
    panel.gameObject().SetActive(false);

    Button& open = flowui::SoundButton("AdsTest", canvas, "ADS TEST", kOpenButton, &script,
                                       [&panel] { panel.gameObject().SetActive(true); });
    open.GetComponent<Image>()->color = {0.12f, 0.14f, 0.22f, 0.85f};
    Pin(open.rectTransform(), {1, 1}, {-36, -146});
    panel.transform().SetAsLastSibling(); // opened, the panel covers its own button
}
} // namespace content
