#pragma once
// A label: rich text laid out in its rect with the UI font.
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextGenerator.h"

#include <memory>
#include <string>

namespace platform
{
class Text : public Graphic
{
public:
    /// UTF-8; tags apply when richText is on.
    std::string text;
    /// Empty: Font::Default().
    std::shared_ptr<Font> font;
    /// Em size. [Units: canvas units]
    float fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    float lineSpacing = 1;
    /// Shown characters (counted after tags), for typing effects: [first, max). -1 shows to the end.
    int firstVisibleCharacter = 0;
    int maxVisibleCharacters = -1;

    Text() { raycastTarget = false; }

    /// Characters after tags.
    int CharacterCount();
    /// Unwrapped width and wrapped height of the current text. [Units: canvas units]
    float preferredWidth();
    float preferredHeight();

    using Graphic::PopulateMesh;
    void PopulateMesh(std::vector<UIQuad>& out, const Rect& rect, float pixelsPerUnit) override;
    bool PixelSnap() const override { return true; }

private:
    const TextLayout& Layout(const Rect& rect, float pixelsPerUnit);
    Font* ResolveFont();

    struct Key
    {
        std::string text;
        const Font* font = nullptr;
        TextSettings settings;
        uint32_t atlasGeneration = 0;
    };
    Key m_key;
    bool m_valid = false;
    float m_lastPixelsPerUnit = 1;
    TextLayout m_layout;
};
} // namespace platform
