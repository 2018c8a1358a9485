/*
 * Reveals and hides a label's text by moving two limits on it: maxVisibleCharacters grows while
 * typing, firstVisibleCharacter grows while disappearing. ShowText splits the input into plain
 * text and markers and resets both limits, then Update moves the active phase forward each frame.
 * Typing and disappearing share m_started and m_elapsed, so one is switched off before the other
 * begins. Event handlers may call back into the component, so state is set before most events are
 * raised and checked again after markers fire.
 */
#include "platform/text/Typewriter.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace platform
{
namespace
{
// Small slack so a wait that is due within float noise counts as due.
constexpr float kEpsilon = 1e-5f;
} // namespace

void Typewriter::Awake()
{
    m_label = GetComponent<Text>();
}

// Falls back to a fresh lookup when the cached reference yields nothing, for instance when
// ShowText is called before Awake.
Text* Typewriter::Label() const
{
    if (Text* t = m_label.Get()) return t;
    return GetComponent<Text>();
}

float Typewriter::WaitAfter(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_chars.size())) return waitForNormalChars;
    switch (m_chars[static_cast<size_t>(index)])
    {
    case '.':
    case '!':
    case '?':
        return waitLong;
    case ',':
    case ';':
    case ':':
        return waitMiddle;
    default:
        return waitForNormalChars;
    }
}

void Typewriter::ShowText(const std::string& text)
{
    Text* label = Label();
    if (!label)
    {
        Log::Error("Typewriter on " + gameObject().Name() + " needs a Text on the same object");
        return;
    }
    // Both phases stop before the text is replaced, so the old text's progress is not applied to
    // the new one.
    m_disappearing = false;
    m_typing = false;
    m_markers.clear();

    // Pull the markers out; each fires when as many characters are shown as precede it.
    m_text.clear();
    size_t i = 0;
    while (i < text.size())
    {
        // An opening without a closing bracket is no marker and stays in the text as ordinary
        // characters.
        if (text.compare(i, 2, "<?") == 0)
        {
            const size_t close = text.find('>', i + 2);
            if (close != std::string::npos)
            {
                // The index counts visible characters, not bytes, so it can be compared with
                // m_shown. With "Hi<?a>!" the marker a gets index 2, and the text becomes "Hi!".
                const int at = static_cast<int>(RichText::VisibleLength(m_text, label->richText));
                m_markers.push_back({at, text.substr(i + 2, close - i - 2)});
                i = close + 1;
                continue;
            }
        }
        m_text += text[i++];
    }
    m_chars.clear();
    for (const RichText::Char& c : RichText::Parse(m_text, label->richText))
        m_chars.push_back(c.codepoint);

    label->text = m_text;
    label->firstVisibleCharacter = 0;
    m_hidden = 0;
    // With nothing to type or raise, the limit is lifted and no event is sent. A text made only of
    // markers goes on, and its markers fire at count 0.
    if (m_text.empty() && m_markers.empty())
    {
        label->maxVisibleCharacters = -1;
        m_shown = 0;
        return;
    }
    if (!useTypeWriter)
    {
        FireMarkersUpTo(static_cast<int>(m_chars.size()));
        Finish();
        return;
    }
    m_shown = 0;
    label->maxVisibleCharacters = 0;
    // Set before the event below, so a handler already sees IsTyping() as true and can skip.
    m_typing = true;
    m_started = false;
    onTypewriterStart.Invoke();
}

void Typewriter::FireMarkersUpTo(int shown)
{
    // A handler may show another text; stop at once when it did.
    const std::string current = m_text;
    for (size_t k = 0; k < m_markers.size(); ++k)
    {
        if (m_markers[k].fired || m_markers[k].index > shown) continue;
        // Marked before the call, so a handler that triggers the remaining events does not raise
        // this one again.
        m_markers[k].fired = true;
        onMessage.Invoke(m_markers[k].name);
        if (m_text != current || k >= m_markers.size()) return;
    }
}

void Typewriter::Finish()
{
    m_typing = false;
    m_shown = static_cast<int>(m_chars.size());
    if (Text* label = Label()) label->maxVisibleCharacters = -1;
    onTextShowed.Invoke();
}

void Typewriter::Update()
{
    const float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Text* label = Label();
    // Without a label the clock stands still, and the phase resumes when one is found.
    if (!label) return;
    if (m_typing)
    {
        // The first character shows on the first update; each later one after the wait of the
        // character before it.
        if (!m_started)
        {
            m_started = true;
            m_elapsed = 0;
            m_nextAt = 0;
        }
        else
            m_elapsed += dt;
        const int total = static_cast<int>(m_chars.size());
        const std::string current = m_text;
        // One long frame may reveal several characters. Due times add up from the previous due
        // time, not from the frame's time, so lateness does not build up. With waits of 0.03,
        // "Hi!" shows its characters at 0, 0.03 and 0.06 s.
        while (m_typing && m_shown < total && m_elapsed + kEpsilon >= m_nextAt)
        {
            FireMarkersUpTo(m_shown);
            if (!m_typing || m_text != current) return; // a marker's handler changed the text
            m_nextAt += WaitAfter(m_shown);
            ++m_shown;
        }
        if (!m_typing) return;
        label->maxVisibleCharacters = m_shown;
        if (m_shown >= total)
        {
            // Markers behind the last character have index total, which the loop never reaches, so
            // they fire here before the text counts as shown.
            FireMarkersUpTo(total);
            if (m_typing && m_text == current) Finish();
        }
    }
    else if (m_disappearing)
    {
        if (!m_started)
        {
            m_started = true;
            m_elapsed = 0;
        }
        else
            m_elapsed += dt;
        // The floor keeps a zero or negative setting from breaking the division below.
        const float speed = std::max(disappearanceSpeed, 1e-4f);
        // The added 1 hides the first character on the first update. At 0.02 s each, 0.05 s gives
        // 1 + 2 = 3 hidden, capped at the number that was shown.
        m_hidden = std::min(m_shown, 1 + static_cast<int>((m_elapsed + kEpsilon) / speed));
        label->firstVisibleCharacter = m_hidden;
        if (m_hidden >= m_shown)
        {
            m_disappearing = false;
            onTextDisappeared.Invoke();
        }
    }
}

void Typewriter::SkipTypewriter()
{
    if (m_typing) Finish();
}

// Also works after a skip, since the markers are kept until the next ShowText and those already
// fired are passed over.
void Typewriter::TriggerRemainingEvents()
{
    FireMarkersUpTo(static_cast<int>(m_chars.size()));
}

void Typewriter::StopShowingText()
{
    if (!m_typing) return;
    m_typing = false;
    if (Text* label = Label()) label->maxVisibleCharacters = m_shown;
}

// When typing is cut short, only the characters revealed so far are hidden one by one, and
// onTextShowed is not raised. Clearing m_started makes the next Update restart the shared clock.
void Typewriter::StartDisappearingText()
{
    Text* label = Label();
    if (!label) return;
    if (m_typing)
    {
        m_typing = false;
        label->maxVisibleCharacters = m_shown;
    }
    m_disappearing = true;
    m_started = false;
    m_hidden = 0;
}

// Characters already hidden stay hidden, because firstVisibleCharacter is only reset by ShowText.
void Typewriter::StopDisappearingText()
{
    m_disappearing = false;
}
} // namespace platform
