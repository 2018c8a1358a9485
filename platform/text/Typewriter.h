#pragma once
// Typewriter effect on a Text: reveals it character by character, raises its event markers on the way.
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <string>
#include <vector>

namespace platform
{
class Text;

/// Sits on an object with a Text. ShowText sets the Text (markers removed) and types it out in
/// game time, one character per wait; a marker `<?name>` raises onMessage("name") when typing
/// reaches the character after it. Disappearing hides the characters in reading order and then
/// raises onTextDisappeared; the Text keeps its string until shown again.
class Typewriter : public Component
{
public:
    // --- Settings ---
    /// Off: ShowText shows the whole text at once.
    bool useTypeWriter = true;
    /// Wait after an ordinary character. [Units: s] [Limit: >= 0]
    float waitForNormalChars = 0.03f;
    /// Wait after . ! ? [Units: s]
    float waitLong = 0.6f;
    /// Wait after , ; : [Units: s]
    float waitMiddle = 0.2f;
    /// Wait per character when disappearing. [Units: s]
    float disappearanceSpeed = 0.02f;
    /// Real time instead of game time (menus while paused).
    bool useUnscaledTime = false;

    // --- Events ---
    /// Typing started (ShowText with a non-empty text).
    Signal<> onTypewriterStart;
    /// Every character is shown (after typing, or at once).
    Signal<> onTextShowed;
    /// Every character has disappeared.
    Signal<> onTextDisappeared;
    /// A marker `<?name>` was reached (or triggered); the argument is its name.
    Signal<std::string> onMessage;

    // --- Control ---
    /// Sets the text and starts typing it; an empty text clears the label at once.
    void ShowText(const std::string& text);
    /// Still revealing characters.
    bool IsTyping() const { return m_typing; }
    bool IsDisappearing() const { return m_disappearing; }
    /// Shows the rest of the text at once (markers not yet reached stay unfired).
    void SkipTypewriter();
    /// Raises the markers typing has not reached yet, in order.
    void TriggerRemainingEvents();
    /// Stops typing where it is.
    void StopShowingText();
    /// Hides the characters one by one, then raises onTextDisappeared.
    void StartDisappearingText();
    void StopDisappearingText();

    /// The label's text without markers; what ShowText last set.
    const std::string& ShownText() const { return m_text; }

    void Awake() override;
    void Update() override;

private:
    struct Marker
    {
        int index; // fires when this many characters are shown
        std::string name;
        bool fired = false;
    };
    Text* Label() const;
    float WaitAfter(int index) const;
    void FireMarkersUpTo(int shown);
    void Finish();

    Ref<Text> m_label;
    std::string m_text;
    std::vector<char32_t> m_chars;
    std::vector<Marker> m_markers;
    int m_shown = 0;
    bool m_typing = false;
    bool m_started = false;
    float m_elapsed = 0;
    float m_nextAt = 0;
    bool m_disappearing = false;
    int m_hidden = 0;
    float m_disappearElapsed = 0;
};
} // namespace platform
