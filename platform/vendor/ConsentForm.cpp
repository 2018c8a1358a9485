/*
 * Shows a modal panel with a consent and a refusal button and reports the choice through a
 * callback. The buttons only store the click; the owner has to keep calling Tick, which turns a
 * click or the elapsed wait into the answer. Answer then removes the canvas and runs the callback.
 */
#include "platform/vendor/ConsentForm.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vendor/OverlayUi.h"

namespace platform::vendor
{
namespace
{
// [Units: s, real time]
constexpr double kAutoAnswerAfter = 2.0;
} // namespace

ConsentForm::ConsentForm(bool privacyOptions, bool autoAnswer, double now, std::function<void(bool)> onAnswer)
    : m_autoAnswer(autoAnswer), m_openedAt(now), m_onAnswer(std::move(onAnswer))
{
    using namespace overlayui;
    GameObject& root = Canvas("SandboxConsentForm", kConsentOrder);
    m_root = root;
    Image& shade = Blocker(root.transform(), {0, 0, 0, 0.6f});
    Image& panel = Panel(shade.transform(), {1200, 640}, {0.5f, 0.5f}, {0, 0}, {0.96f, 0.96f, 0.98f, 1});
    const Color ink{0.1f, 0.12f, 0.18f, 1};
    Transform& p = panel.transform();
    Label(p, privacyOptions ? "Privacy options" : "Your privacy", 56, {1100, 80}, {0, 230}, ink).fontStyle =
        FontStyle::Bold;
    Label(p, "TEST CONSENT FORM", 28, {1100, 40}, {0, 170}, {0.75f, 0.5f, 0, 1});
    Label(p, "This game and its ad partners would like to use data from your device", 30, {1100, 44}, {0, 90}, ink);
    Label(p, "to show you personalised ads and to measure them.", 30, {1100, 44}, {0, 44}, ink);
    Label(p, "You can change your choice later in the game's settings.", 26, {1100, 40}, {0, -10},
          {0.35f, 0.38f, 0.45f, 1});
    // The handlers write 1 or 0 over the initial -1, which stands for no click yet. Leaving the
    // rest to Tick keeps the canvas from being removed inside its own button's handler.
    Action(p, "Consent", {380, 90}, {-220, -180}, [this] { m_clicked = 1; });
    Action(p, "Do not consent", {380, 90}, {220, -180}, [this] { m_clicked = 0; });
}

ConsentForm::~ConsentForm()
{
    overlayui::Remove(m_root);
}

bool ConsentForm::Tick(double now)
{
    if (m_answered) return true;
    // A click goes before the automatic answer, so a refusal still counts if both are found in the
    // same tick. Opened at 10.0, an untouched form that answers itself consents at the first tick
    // from 12.0 on.
    if (m_clicked >= 0)
        Answer(m_clicked == 1);
    else if (m_autoAnswer && now - m_openedAt >= kAutoAnswerAfter)
        Answer(true);
    return m_answered;
}

// m_answered is set before the callback, so a Tick made from inside it returns at once and the
// callback cannot run twice. The callback must leave the form alive, because Tick reads m_answered
// afterwards.
void ConsentForm::Answer(bool consented)
{
    m_answered = true;
    overlayui::Remove(m_root);
    if (m_onAnswer) m_onAnswer(consented);
}
} // namespace platform::vendor
