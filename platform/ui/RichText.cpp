/*
 * Turns marked-up UTF-8 text into a flat list of styled characters. Parse walks the bytes once: at
 * each '<' it offers the text up to the next '>' to ApplyTag, which either updates the running
 * TagState or refuses, and whatever isn't a tag is decoded and stamped with the state of that
 * moment. VisibleLength and StripTags run the same parse, so their idea of a visible character
 * can't drift from it.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace platform::RichText
{
// Needs i < s.size(), as the lead byte is read unchecked. The lead byte's high bits give the
// number of continuation bytes, and each of those adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
char32_t DecodeUtf8(std::string_view s, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = b0 & 0x1F;
    }
    else if ((b0 & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = b0 & 0x0F;
    }
    else if ((b0 & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = b0 & 0x07;
    }
    else
        return 0xFFFD;
    for (int k = 0; k < extra; ++k)
    {
        // The offending byte isn't consumed, so a character that follows a cut-off sequence is
        // still decoded on the next call.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// The lead byte marks the length and each later byte carries six bits, highest first: 0xE9 becomes
// C3 A9.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// On false, out keeps its old value. One pair of matching quotes is dropped first, so "red" in
// quotes and plain red read alike.
bool ParseColor(std::string_view v, Color& out)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#')
    {
        const std::string_view hex = v.substr(1);
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
        unsigned value = 0;
        // from_chars stops at the first character it can't use and keeps what it read so far, so
        // the digits are checked beforehand. At most eight of them fit the 32 bits of value.
        for (char ch : hex)
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        // Each short digit is a fraction of 15, so #f80 gives 1, 0.533 and 0 with full alpha.
        if (hex.size() == 3)
        {
            out = {((value >> 8) & 0xF) / 15.0f, ((value >> 4) & 0xF) / 15.0f, (value & 0xF) / 15.0f, 1};
            return true;
        }
        // Six digits get an opaque alpha byte appended, which lets them share the eight-digit
        // unpacking: ff8000 becomes ff8000ff.
        if (hex.size() == 6) value = (value << 8) | 0xFF;
        out = {((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f,
               ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f};
        return true;
    }
    struct Named
    {
        const char* name;
        unsigned rgb;
    };
    static constexpr std::array<Named, 24> kNames{{
        {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
        {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
        {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
        {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},    {"pink", 0xffc0cb},
    }};
    std::string lower(v);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const Named& n : kNames)
        if (lower == n.name)
        {
            out = {((n.rgb >> 16) & 0xFF) / 255.0f, ((n.rgb >> 8) & 0xFF) / 255.0f, (n.rgb & 0xFF) / 255.0f,
                   1};
            return true;
        }
    return false;
}

namespace
{
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Tags can only add to the base style: a label that is bold by default stays bold after its last
// closing tag.
FontStyle StyleOf(int bold, int italic, FontStyle base)
{
    const bool b = bold > 0 || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    const bool i = italic > 0 || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    return b && i ? FontStyle::BoldAndItalic
           : b    ? FontStyle::Bold
           : i    ? FontStyle::Italic
                  : FontStyle::Normal;
}

// Bold and italic carry no value, so a depth count is enough; colours and sizes are stacks, so a
// closing tag brings back the enclosing value. The four are independent, which lets tags of
// different kinds overlap without nesting properly.
struct TagState
{
    int bold = 0, italic = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
};

// Applies the tag body between '<' and '>' (e.g. "b", "/color", "size=20"); false leaves it as text.
bool ApplyTag(std::string_view body, TagState& st)
{
    const bool closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    const size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
    if (EqualsNoCase(name, "b") || EqualsNoCase(name, "i"))
    {
        if (eq != std::string_view::npos) return false;
        int& depth = EqualsNoCase(name, "b") ? st.bold : st.italic;
        // A closing tag with nothing open is refused, which keeps the depth from going negative
        // and leaves the tag visible.
        if (closing && depth == 0) return false;
        depth += closing ? -1 : 1;
        return true;
    }
    if (EqualsNoCase(name, "color"))
    {
        if (closing)
        {
            if (st.colors.empty() || eq != std::string_view::npos) return false;
            st.colors.pop_back();
            return true;
        }
        Color c;
        if (!ParseColor(value, c)) return false;
        st.colors.push_back(c);
        return true;
    }
    if (EqualsNoCase(name, "size"))
    {
        if (closing)
        {
            if (st.sizes.empty() || eq != std::string_view::npos) return false;
            st.sizes.pop_back();
            return true;
        }
        float s = 0;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), s);
        // The number must use up the whole value and be positive, so "20px" and "0" leave the tag
        // as text. Zero is also what Char::size uses for the label's own size.
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() || s <= 0) return false;
        st.sizes.push_back(s);
        return true;
    }
    return false;
}
} // namespace

std::vector<Char> Parse(std::string_view text, bool richText, FontStyle baseStyle)
{
    std::vector<Char> out;
    // Each character takes at least one byte, so the byte count is an upper bound and the list
    // never regrows.
    out.reserve(text.size());
    TagState st;
    size_t i = 0;
    while (i < text.size())
    {
        if (richText && text[i] == '<')
        {
            const size_t close = text.find('>', i + 1);
            // When the tag is refused, only the '<' is taken as a character and scanning resumes
            // right after it. In "a < b <i>x" the first '<' pairs with the '>' of the italic tag
            // and fails, yet the italic tag is still found later.
            if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1), st))
            {
                i = close + 1;
                continue;
            }
        }
        Char c;
        c.codepoint = DecodeUtf8(text, i);
        c.style = StyleOf(st.bold, st.italic, baseStyle);
        if (!st.colors.empty())
        {
            c.hasColor = true;
            c.color = st.colors.back();
        }
        if (!st.sizes.empty()) c.size = st.sizes.back();
        out.push_back(c);
    }
    return out;
}

size_t VisibleLength(std::string_view text, bool richText)
{
    return Parse(text, richText).size();
}

// Characters are decoded and encoded again, so malformed input bytes come out as an encoded U+FFFD
// and not as they were.
std::string StripTags(std::string_view text)
{
    std::string out;
    for (const Char& c : Parse(text, true))
        AppendUtf8(out, c.codepoint);
    return out;
}
} // namespace platform::RichText
