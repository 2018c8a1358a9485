/*
 * Turns rich text into positioned glyph quads in stages: shape the characters, break them into
 * lines, measure the lines, drop those that do not fit and place the rest. The stages share one
 * array of placed characters, which lines refer to by index range. Lengths are in canvas units,
 * but advances, line metrics and starting positions are rounded in screen pixels first and then
 * divided by the pixel scale.
 */
#include "platform/ui/TextGenerator.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{
// One parsed character with its glyph and spacing. Kerning is kept apart from the advance because
// the first character of a line must not be shifted by it.
struct Placed
{
    RichText::Char ch;
    int px = 0; // raster size
    Font::Glyph glyph;
    float kern = 0;    // shift from the previous character, before this one [canvas units]
    float advance = 0; // canvas units
    float Step() const { return kern + advance; }
};

struct Line
{
    size_t begin = 0, end = 0; // [begin, end) into the placed characters
    float width = 0;
    float ascent = 0, descent = 0, gap = 0;
};

bool IsSpace(char32_t c)
{
    return c == ' ' || c == '\t';
}
} // namespace

TextLayout GenerateText(Font& font, std::string_view text, const TextSettings& s)
{
    TextLayout out;
    // The floor keeps the divisions by ppu finite when the scale is zero.
    const float ppu = std::max(s.pixelsPerUnit, 1e-3f);
    const std::vector<RichText::Char> chars = RichText::Parse(text, s.richText, s.fontStyle);
    out.characterCount = static_cast<int>(chars.size());

    // At 1.5 pixels per unit, 14 units become 21 pixels; tiny sizes still get 1 pixel.
    auto rasterSize = [&](float units) { return std::max(1, static_cast<int>(std::lround(units * ppu))); };
    const int basePx = rasterSize(s.fontSize);

    // Shape: glyphs and advances in canvas units. Glyphs are copied: rasterising later ones
    // may reset the atlas, and then the whole layout is redone by the caller.
    std::vector<Placed> placed(chars.size());
    for (size_t i = 0; i < chars.size(); ++i)
    {
        Placed& p = placed[i];
        p.ch = chars[i];
        p.px = p.ch.size > 0 ? rasterSize(p.ch.size) : basePx;
        // A newline keeps its slot with no glyph and no advance, so indices still match the
        // visible character range.
        if (p.ch.codepoint == '\n') continue;
        const char32_t cp = p.ch.codepoint == '\t' ? U' ' : p.ch.codepoint;
        p.glyph = font.GetGlyph(cp, p.ch.style, p.px);
        // Whole pixels per step keep every glyph on the pixel grid.
        p.advance = std::round(p.glyph.advance * (p.ch.codepoint == '\t' ? 4.0f : 1.0f)) / ppu;
        // Kerning applies only between neighbours of the same size and style on the same side of a
        // newline.
        if (i > 0 && placed[i - 1].px == p.px && placed[i - 1].ch.style == p.ch.style &&
            placed[i - 1].ch.codepoint != '\n')
            p.kern = std::round(font.Kerning(placed[i - 1].ch.codepoint, cp, p.ch.style, p.px)) / ppu;
    }

    // Break into lines: at newlines, and when wrapping, at the last space before the edge (or
    // inside a word longer than the line).
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    std::vector<Line> lines;
    float paragraphWidth = 0, widest = 0;
    size_t begin = 0;
    float x = 0;
    long lastSpace = -1;
    // Closes the line [b, e). Trailing spaces stay in the range but not in the width, so centred
    // and right-aligned lines line up by their visible characters.
    auto finish = [&](size_t b, size_t e)
    {
        Line l;
        l.begin = b;
        l.end = e;
        size_t visibleEnd = e;
        while (visibleEnd > b && IsSpace(placed[visibleEnd - 1].ch.codepoint))
            --visibleEnd;
        for (size_t k = b; k < visibleEnd; ++k)
            l.width += k == b ? placed[k].advance : placed[k].Step();
        lines.push_back(l);
    };
    for (size_t i = 0; i < placed.size(); ++i)
    {
        const char32_t cp = placed[i].ch.codepoint;
        // The newline belongs to neither line; two in a row close an empty line, which still takes
        // up height.
        if (cp == '\n')
        {
            finish(begin, i);
            begin = i + 1;
            x = 0;
            lastSpace = -1;
            widest = std::max(widest, paragraphWidth);
            paragraphWidth = 0;
            continue;
        }
        paragraphWidth += placed[i].Step();
        // Spaces may hang past the edge without causing a break. Requiring i > begin gives each
        // wrapped line at least one character, even in a rect narrower than a glyph.
        if (wrap && !IsSpace(cp) && i > begin && x + placed[i].Step() > s.rect.width + 1e-3f)
        {
            if (lastSpace >= static_cast<long>(begin))
            {
                // The space at the break is dropped. With characters 10 wide and a width of 40,
                // "ab cd" overflows at 'd' (40 + 10): the first line is [0, 2) and the next begins
                // at 3.
                finish(begin, static_cast<size_t>(lastSpace));
                begin = static_cast<size_t>(lastSpace) + 1;
            }
            else
            {
                finish(begin, i);
                begin = i;
            }
            x = 0;
            // Characters between the new start and i were already passed, so their width is summed
            // again for the new line.
            for (size_t k = begin; k < i; ++k)
                x += k == begin ? placed[k].advance : placed[k].Step();
            lastSpace = -1;
        }
        x += i == begin ? placed[i].advance : placed[i].Step();
        if (IsSpace(cp)) lastSpace = static_cast<long>(i);
    }
    // Runs even for empty text, so there is at least one line and the preferred height is never
    // that of zero lines.
    finish(begin, placed.size());
    widest = std::max(widest, paragraphWidth);

    // Line metrics: the tallest size on the line decides.
    const Font::Metrics baseMetrics = font.VerticalMetrics(s.fontStyle, basePx);
    for (Line& l : lines)
    {
        Font::Metrics m = baseMetrics;
        for (size_t k = l.begin; k < l.end; ++k)
            if (placed[k].px != basePx)
            {
                const Font::Metrics mk = font.VerticalMetrics(placed[k].ch.style, placed[k].px);
                // Descent lies below the baseline as a negative number, so the deepest is the
                // minimum.
                m.ascent = std::max(m.ascent, mk.ascent);
                m.descent = std::min(m.descent, mk.descent);
                m.lineGap = std::max(m.lineGap, mk.lineGap);
            }
        l.ascent = std::round(m.ascent) / ppu;
        l.descent = std::round(m.descent) / ppu;
        l.gap = std::round(m.lineGap) / ppu;
    }
    auto lineHeight = [&](const Line& l) { return l.ascent - l.descent + l.gap; };
    // The last line counts without its gap or line spacing. With ascent 12, descent -3, gap 1 and
    // spacing 1, two lines take 16 + 15 = 31.
    auto blockHeight = [&](size_t count)
    {
        float h = 0;
        for (size_t k = 0; k < count; ++k)
            h += k + 1 < count ? lineHeight(lines[k]) * s.lineSpacing : lines[k].ascent - lines[k].descent;
        return h;
    };
    out.preferredSize = {widest, blockHeight(lines.size())};

    size_t kept = lines.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate)
        while (kept > 0 && blockHeight(kept) > s.rect.height + 0.5f)
            --kept;
    out.lineCount = static_cast<int>(kept);
    // Even the first line can be dropped; the character count and preferred size are already set
    // by then.
    if (kept == 0) return out;

    // Relies on TextAnchor listing its values row by row: MiddleRight is 5, giving column 2 and
    // row 1.
    const int col = static_cast<int>(s.alignment) % 3;
    const int row = static_cast<int>(s.alignment) / 3;
    const float total = blockHeight(kept);
    float top = row == 0   ? s.rect.YMax()
                : row == 1 ? s.rect.y + (s.rect.height + total) * 0.5f
                           : s.rect.y + total;
    top = std::round(top * ppu) / ppu;

    // The maximum is an end index, not a count: first 2 and maximum 5 show characters 2, 3 and 4.
    const size_t lastShown =
        s.maxVisibleCharacters < 0 ? placed.size() : static_cast<size_t>(std::max(0, s.maxVisibleCharacters));
    const size_t firstShown = static_cast<size_t>(std::max(0, s.firstVisibleCharacter));
    const std::shared_ptr<Texture>& atlas = Font::Atlas();
    float y = top;
    for (size_t li = 0; li < kept; ++li)
    {
        const Line& l = lines[li];
        const float baseline = y - l.ascent;
        float pen = s.rect.x + (s.rect.width - l.width) * (col * 0.5f);
        pen = std::round(pen * ppu) / ppu;
        for (size_t k = l.begin; k < l.end; ++k)
        {
            const Placed& p = placed[k];
            if (k > l.begin) pen += p.kern;
            if (k >= firstShown && k < lastShown && p.glyph.HasBitmap())
            {
                const Font::Glyph& g = p.glyph;
                const Rect r{pen + g.xMin / ppu, baseline + g.yMin / ppu, g.width / ppu, g.height / ppu};
                // A colour tag replaces the label's colour, but its alpha is multiplied by the
                // label's, so fading the label fades tagged text too.
                out.quads.push_back(MakeQuad(
                    r, g.uv,
                    p.ch.hasColor ? Color(p.ch.color.r, p.ch.color.g, p.ch.color.b, p.ch.color.a * s.color.a)
                                  : s.color,
                    atlas));
            }
            // Hidden characters move the pen as well, so text does not shift while it is being
            // revealed.
            pen += p.advance;
        }
        y -= lineHeight(l) * s.lineSpacing;
    }
    return out;
}
} // namespace platform
