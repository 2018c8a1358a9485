/*
 * Turns a label's text and settings into glyph quads and keeps the last layout until something it
 * depends on changes. Drawing and measuring both go through Layout, which holds a single result.
 * Measuring reuses the pixel scale of the last layout, so it can share the result that drawing
 * left behind.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cstring>

namespace platform
{
namespace
{
bool SameSettings(const TextSettings& a, const TextSettings& b)
{
    // A field added to TextSettings must be compared here as well, or changing it would keep
    // showing the old layout.
    return a.rect == b.rect && a.fontSize == b.fontSize && a.alignment == b.alignment &&
           a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
           a.richText == b.richText && a.lineSpacing == b.lineSpacing && a.fontStyle == b.fontStyle &&
           a.color == b.color && a.pixelsPerUnit == b.pixelsPerUnit &&
           a.firstVisibleCharacter == b.firstVisibleCharacter &&
           a.maxVisibleCharacters == b.maxVisibleCharacters;
}
} // namespace

Font* Text::ResolveFont()
{
    if (!font) font = Font::Default();
    return font.get();
}

const TextLayout& Text::Layout(const Rect& rect, float pixelsPerUnit)
{
    m_lastPixelsPerUnit = pixelsPerUnit;
    Font* f = ResolveFont();
    TextSettings s;
    s.rect = rect;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    s.fontStyle = fontStyle;
    s.color = DrawColor();
    s.pixelsPerUnit = pixelsPerUnit;
    s.firstVisibleCharacter = firstVisibleCharacter;
    s.maxVisibleCharacters = maxVisibleCharacters;
    // The generation is part of the test because an atlas reset makes the stored quads' texture
    // coordinates stale even when the label itself is unchanged.
    if (m_valid && m_key.font == f && m_key.atlasGeneration == Font::AtlasGeneration() &&
        m_key.text == text && SameSettings(m_key.settings, s))
        return m_layout;
    m_layout = {};
    if (f)
    {
        // Rasterising may reset a full atlas; lay out again so every quad is of one generation.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            const uint32_t generation = Font::AtlasGeneration();
            m_layout = GenerateText(*f, text, s);
            if (generation == Font::AtlasGeneration()) break;
        }
    }
    // The generation is read after layout, since laying out may itself have reset the atlas. An
    // empty layout for a missing font is kept too.
    m_key = {text, f, s, Font::AtlasGeneration()};
    m_valid = true;
    return m_layout;
}

int Text::CharacterCount()
{
    return Layout(rectTransform().rect(), m_lastPixelsPerUnit).characterCount;
}

float Text::preferredWidth()
{
    return Layout(rectTransform().rect(), m_lastPixelsPerUnit).preferredSize.x;
}

float Text::preferredHeight()
{
    return Layout(rectTransform().rect(), m_lastPixelsPerUnit).preferredSize.y;
}

void Text::PopulateMesh(std::vector<UIQuad>& out, const Rect& rect, float pixelsPerUnit)
{
    const TextLayout& l = Layout(rect, pixelsPerUnit);
    // Copied rather than moved, as the cached layout must serve later calls.
    out.insert(out.end(), l.quads.begin(), l.quads.end());
}
} // namespace platform
