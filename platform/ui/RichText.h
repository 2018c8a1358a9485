#pragma once
// Rich-text markup of UI labels: <b>, <B>, <i>, <color=name|#rrggbb[aa]>, <size=n>.
#include "platform/runtime/Math.h"
#include "platform/ui/Font.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::RichText
{
/// One visible character and the style the markup gives it.
struct Char
{
    char32_t codepoint = 0;
    FontStyle style = FontStyle::Normal;
    bool hasColor = false;
    Color color;
    /// 0: the label's own size. [Units: canvas units]
    float size = 0;
};

/// The characters of `text` (UTF-8) with their styles. With `richText`, well-formed tags are
/// removed and applied; anything else, unknown or unbalanced tags included, shows as written.
std::vector<Char> Parse(std::string_view text, bool richText, FontStyle baseStyle = FontStyle::Normal);
/// Number of visible characters (what a typewriter counts).
size_t VisibleLength(std::string_view text, bool richText = true);
/// `text` without its tags.
std::string StripTags(std::string_view text);
/// A colour name (red, green, lightblue, ...) or #rgb, #rrggbb, #rrggbbaa; false when unknown.
bool ParseColor(std::string_view value, Color& out);

/// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes read as U+FFFD.
char32_t DecodeUtf8(std::string_view s, size_t& i);
void AppendUtf8(std::string& out, char32_t cp);
} // namespace platform::RichText
