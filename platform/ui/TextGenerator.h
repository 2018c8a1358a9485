#pragma once
// Lays a label's rich text out in a rectangle: line breaking, alignment, glyph quads.
#include "platform/runtime/Math.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Font.h"

#include <string_view>
#include <vector>

namespace platform
{
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode
{
    Wrap,
    Overflow
};
enum class VerticalWrapMode
{
    /// Lines that do not fit the rect's height are not shown.
    Truncate,
    Overflow
};

struct TextSettings
{
    /// Local rect the text is laid out in. [Units: canvas units]
    Rect rect;
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    float lineSpacing = 1;
    FontStyle fontStyle = FontStyle::Normal;
    Color color;
    /// Screen pixels per canvas unit; glyphs are rasterised at fontSize x this.
    float pixelsPerUnit = 1;
    /// Visible character range (as counted by RichText::VisibleLength); -1: to the end.
    int firstVisibleCharacter = 0;
    int maxVisibleCharacters = -1;
};

struct TextLayout
{
    /// One quad per shown glyph, textured from Font::Atlas(), in local coordinates.
    std::vector<UIQuad> quads;
    /// Characters (after tags) whether shown or not.
    int characterCount = 0;
    /// Lines kept after truncation.
    int lineCount = 0;
    /// Width of the widest unwrapped line, height of the wrapped lines. [Units: canvas units]
    Vector2 preferredSize{0};
};

/// Lays `text` out; the quads reference the atlas as of Font::AtlasGeneration() at return.
TextLayout GenerateText(Font& font, std::string_view text, const TextSettings& settings);
} // namespace platform
