#pragma once
// TrueType font family (regular, bold, italic) rasterised on demand into one shared glyph atlas.
#include "platform/runtime/Math.h"

#include <memory>
#include <string>

namespace platform
{
class Texture;

enum class FontStyle
{
    Normal,
    Bold,
    Italic,
    BoldAndItalic
};

class Font
{
public:
    /// One rasterised glyph at one pixel size. Boxes are in pixels from the pen on the baseline, +Y up.
    struct Glyph
    {
        float advance = 0;
        float xMin = 0, yMin = 0, width = 0, height = 0;
        /// Where the bitmap sits in the atlas; empty for blank glyphs (space).
        Rect uv;
        bool HasBitmap() const { return width > 0 && height > 0; }
    };
    /// Vertical metrics at one pixel size. [Units: px] (descent is negative)
    struct Metrics
    {
        float ascent = 0, descent = 0, lineGap = 0;
        float LineHeight() const { return ascent - descent + lineGap; }
    };

    /// The UI's font, loaded on first use from DefaultPath(); an override (setting, AEGIS_FONT) that
    /// cannot be loaded falls back to DejaVu Sans with a warning. nullptr (with one error line)
    /// when no font can be read.
    static std::shared_ptr<Font> Default();
    /// Overrides the default font file (a setting); empty restores the lookup below.
    static void SetDefaultPath(std::string path);
    /// SetDefaultPath's value, else the AEGIS_FONT environment variable, else DejaVu Sans.
    static std::string DefaultPath();
    /// Loads `path` as the regular face; bold and italic come from the files beside it named
    /// "-Bold", "-Oblique" ("-Italic") and "-BoldOblique", and fall back to the regular face.
    /// nullptr with an error line when the file cannot be read or parsed. [Limit: file <= 32 MiB]
    static std::shared_ptr<Font> Load(const std::string& path);

    ~Font();
    const std::string& Path() const { return m_path; }
    Metrics VerticalMetrics(FontStyle style, int pixelSize) const;
    /// The glyph of `codepoint` at `pixelSize` (em size), rasterised into the atlas on first use.
    const Glyph& GetGlyph(char32_t codepoint, FontStyle style, int pixelSize);
    /// Extra advance between two glyphs. [Units: px]
    float Kerning(char32_t left, char32_t right, FontStyle style, int pixelSize) const;

    // --- The shared glyph atlas ---
    /// The atlas texture (one object for the whole run; its pixels follow FlushAtlas).
    static const std::shared_ptr<Texture>& Atlas();
    /// Copies newly rasterised glyphs into the atlas texture; call before drawing.
    static void FlushAtlas();
    /// Changes whenever the atlas was cleared; glyphs fetched before then are stale.
    static uint32_t AtlasGeneration();
    /// Drops every rasterised glyph (unused-asset unloads); returns how many were dropped.
    static size_t ClearAtlas();

    struct Face;

private:
    Font() = default;
    /// Load without the error line; `why` says what failed.
    static std::shared_ptr<Font> TryLoad(const std::string& path, std::string& why);
    const Face& FaceFor(FontStyle style) const;

    std::string m_path;
    std::unique_ptr<Face> m_faces[4];
    uint32_t m_id = 0;
};
} // namespace platform
