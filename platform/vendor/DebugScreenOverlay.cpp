/*
 * Builds a modal panel that lists text lines under a sandbox title, with a button that sets a
 * flag. The screen does not close itself: the owner polls Closed, and the canvas stays until the
 * destructor removes it.
 */
#include "platform/vendor/DebugScreenOverlay.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vendor/OverlayUi.h"

namespace platform::vendor
{
namespace
{
constexpr float kLineHeight = 44;
// Lines beyond this count are left out without any notice on the screen.
constexpr size_t kMaxLines = 10;
} // namespace

DebugScreenOverlay::DebugScreenOverlay(const std::string& title, const std::vector<std::string>& lines)
{
    using namespace overlayui;
    GameObject& root = Canvas("SandboxDebugScreen", kConsentOrder);
    m_root = root;
    Image& shade = Blocker(root.transform(), {0.02f, 0.02f, 0.05f, 0.9f});
    Image& panel = Panel(shade.transform(), {1100, 660}, {0.5f, 0.5f}, {0, 0}, {0.1f, 0.16f, 0.14f, 1});
    Transform& p = panel.transform();
    Label(p, "SANDBOX - " + title, 48, {1000, 80}, {0, 260}, kTestAdYellow).fontStyle = FontStyle::Bold;
    float y = 180;
    if (lines.empty()) Label(p, "No ad loaded", 32, {1000, kLineHeight}, {0, y});
    // Rows go down from y = 180 in steps of kLineHeight: the second sits at 136 and the tenth at
    // -216. With an empty list the loop draws nothing, and the notice above takes the first row's
    // place.
    for (size_t i = 0; i < lines.size() && i < kMaxLines; ++i, y -= kLineHeight)
        Label(p, lines[i], 30, {1000, kLineHeight}, {0, y}, {0.85f, 0.95f, 0.9f, 1});
    Action(p, "Close", {260, 84}, {0, -260}, [this] { m_closed = true; });
}

DebugScreenOverlay::~DebugScreenOverlay()
{
    overlayui::Remove(m_root);
}
} // namespace platform::vendor
