/*
 * Puts the splash scene together in one call: a camera cleared to the night colour, then one
 * overlay canvas holding the background, logo, title, tagline and a loading group. Siblings draw
 * in creation order, so the background comes first and the logo stacks as disc, ring, initial. The
 * SplashScreen component is created last because it takes the finished loading group.
 */
#include "content/scenes/FlowScenes.h"
#include "content/scenes/FlowUi.h"
#include "flow/SplashScreen.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace content
{
using namespace platform;
using flowui::Pin;

void BuildSplashScene()
{
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>().SetClearColor(flowui::kNight);

    Canvas& canvas = flowui::OverlayCanvas("SplashCanvas", 0);
    flowui::FullScreen("Background", canvas.transform(), flowui::kNight);

    // The logo: a gold ring round a shield-blue disc, and the name beneath.
    auto& logo = DefaultControls::CreateRect("Logo", canvas.transform(), {260, 260});
    Pin(logo, {0.5f, 0.5f}, {0, 110});
    Image& disc = DefaultControls::CreateImage("Disc", logo.transform(), {220, 220}, Sprites::Knob(),
                                               {0.12f, 0.3f, 0.7f, 1});
    disc.raycastTarget = false;
    // The 260 ring is 40 wider than the 220 disc, so its outer edge stands 20 units clear of the
    // disc all round.
    Image& ring =
        DefaultControls::CreateImage("Ring", logo.transform(), {260, 260}, Sprites::Ring(), flowui::kGold);
    ring.raycastTarget = false;
    Text& initial = DefaultControls::CreateText("Initial", logo.transform(), "A", 150, {220, 220});
    initial.fontStyle = FontStyle::Bold;
    initial.color = flowui::kGold;
    Text& title = DefaultControls::CreateText("Title", canvas.transform(), "AEGIS CITY", 96, {1200, 130});
    title.fontStyle = FontStyle::Bold;
    Pin(title.rectTransform(), {0.5f, 0.5f}, {0, -110});
    Text& tagline = DefaultControls::CreateText("Tagline", canvas.transform(), "Every street needs a hero",
                                                34, {1200, 60});
    tagline.color = {0.75f, 0.8f, 0.9f, 1};
    Pin(tagline.rectTransform(), {0.5f, 0.5f}, {0, -190});

    // Shown at the white moment of the first flash.
    auto& loading = DefaultControls::CreateRect("Loading", canvas.transform(), {420, 90});
    Pin(loading, {1, 0}, {-40, 40});
    flowui::LoadingSpinner(loading.transform(), 70, {1, 0.5f}, {-35, 0});
    Text& label = DefaultControls::CreateText("Label", loading.transform(), "Loading", 32, {300, 60},
                                              TextAnchor::MiddleRight);
    // An inset of 90 clears the 70-unit spinner at the right edge and leaves 20 between word and
    // spinner.
    Pin(label.rectTransform(), {1, 0.5f}, {-90, 0});
    // Switched off once its spinner and label exist. SplashScreen gets the object itself below, so
    // being inactive does not hide it from a name lookup.
    loading.gameObject().SetActive(false);

    GameObject::Create("SplashScreen").AddComponent<game::SplashScreen>().loading = loading.gameObject();
}
} // namespace content
