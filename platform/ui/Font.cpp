/*
 * Rasterises TrueType glyphs on demand and packs them into one RGBA atlas shared by all fonts. A
 * glyph is first sought in the atlas cache by font, style, size and character; on a miss its
 * bitmap is packed, written to a CPU copy of the pixels and marked dirty. FlushAtlas later moves
 * the dirty block to the texture, so it has to run after the glyph fetches and before the draw.
 * When the atlas fills up it is emptied and its generation rises, which makes glyphs and texture
 * coordinates fetched earlier invalid.
 */
#include "platform/ui/Font.h"

#include "platform/render/Texture.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Template.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#ifndef AEGIS_DEFAULT_FONT
#define AEGIS_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace platform
{
// One parsed font file. `info` keeps a pointer into `data`, so `data` must stay unchanged and
// alive while `info` is used.
struct Font::Face
{
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::unordered_map<char32_t, int> glyphIndex;

    // Remembers each lookup, including 0, which stb returns for a character the font lacks and
    // which stands for the font's missing-glyph shape.
    int GlyphIndex(char32_t cp)
    {
        auto it = glyphIndex.find(cp);
        if (it != glyphIndex.end()) return it->second;
        const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        glyphIndex.emplace(cp, g);
        return g;
    }
    float Scale(int pixelSize) const
    {
        // Maps the em square rather than ascent to descent: at 20 px a font with 2048 units per em
        // gets 20 / 2048 = 0.0098.
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    }
};

namespace
{
constexpr int kAtlasStart = 1024;
constexpr int kAtlasMax = 2048;
constexpr int kPad = 2;

struct AtlasState
{
    // Pixels rows top first, as Texture keeps them; the dirty block is copied into `texture`.
    int size = kAtlasStart;
    std::vector<uint8_t> pixels;
    bool resized = false;
    Texture::Block dirty;
    std::shared_ptr<Texture> texture;
    uint32_t generation = 1;
    // Next free spot: glyphs fill a shelf from left to right, and the next shelf starts below the
    // tallest glyph of this one.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::unordered_map<uint64_t, Font::Glyph> glyphs;
};

// Builds the texture and registers the unload hook on the first call only, since the texture then
// stays set.
AtlasState& A()
{
    static AtlasState a;
    if (!a.texture)
    {
        a.pixels.assign(static_cast<size_t>(a.size) * static_cast<size_t>(a.size) * 4, 0);
        a.texture = Texture::FromPixels(a.size, a.size, a.pixels);
        a.texture->mipmaps = false;
        a.texture->wrap = Texture::Wrap::Clamp;
        Resources::AddUnloadHook([] { return Font::ClearAtlas(); });
    }
    return a;
}

// Forgets every glyph; `size` may grow the atlas. The old pixels may stay: a new glyph clears
// the border it samples around itself, and nothing reads the rest.
void Reset(AtlasState& a, int size)
{
    a.shelfX = a.shelfY = a.shelfHeight = 0;
    a.glyphs.clear();
    ++a.generation;
    if (size == a.size) return;
    a.size = size;
    a.pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    a.resized = true;
    a.dirty = {};
}

// Grows the pending block to the bounding box of both. {1, 1, 12, 14} joined with {13, 1, 10, 9}
// gives right edge 23 and bottom edge 15, so {1, 1, 22, 14}; zero width means nothing is pending.
void AddDirty(AtlasState& a, const Texture::Block& b)
{
    Texture::Block& d = a.dirty;
    if (d.width == 0)
    {
        d = b;
        return;
    }
    const int x1 = std::max(d.x + d.width, b.x + b.width), y1 = std::max(d.y + d.height, b.y + b.height);
    d.x = std::min(d.x, b.x);
    d.y = std::min(d.y, b.y);
    d.width = x1 - d.x;
    d.height = y1 - d.y;
}

// Finds room for a w x h bitmap; false when the atlas is full.
bool Pack(AtlasState& a, int w, int h, int& x, int& y)
{
    const int size = a.size;
    if (w + kPad > size || h + kPad > size) return false;
    if (a.shelfX + w + kPad > size)
    {
        a.shelfY += a.shelfHeight + kPad;
        a.shelfX = 0;
        a.shelfHeight = 0;
    }
    if (a.shelfY + h + kPad > size) return false;
    // Padding goes before the glyph: in an empty atlas a 10 x 12 bitmap lands at (2, 2) and moves
    // shelfX to 12, so the next starts at 14, two columns on.
    x = a.shelfX + kPad;
    y = a.shelfY + kPad;
    a.shelfX += w + kPad;
    a.shelfHeight = std::max(a.shelfHeight, h);
    return true;
}

// Fonts beyond this are refused unread: a path pointing at something huge must not be loaded whole.
constexpr uintmax_t kMaxFontBytes = 32 * 1024 * 1024;

std::unique_ptr<Font::Face> ReadFace(const std::string& path, std::string& why)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    if (ec || size == 0)
    {
        why = "cannot be read";
        return nullptr;
    }
    if (size > kMaxFontBytes)
    {
        why = "is larger than 32 MiB";
        return nullptr;
    }
    auto face = std::make_unique<Font::Face>();
    face->data.resize(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(face->data.data()), static_cast<std::streamsize>(size)))
    {
        why = "cannot be read";
        return nullptr;
    }
    // Picks the first font, so a collection file works too; a negative offset means the data is no
    // font.
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset))
    {
        why = "is not a TrueType font";
        return nullptr;
    }
    return face;
}

void NoFont(const std::string& path, const std::string& why)
{
    Diagnostics::Error("UI font '" + path + "' " + why +
                       ": install fonts-dejavu-core, or point AEGIS_FONT at a TrueType file");
}

std::string g_defaultPath;
std::shared_ptr<Font> g_default;
bool g_defaultFailed = false;
uint32_t g_nextFontId = 1;
} // namespace

Font::~Font() = default;

// Drops the cached font and the remembered failure, so the next Default() tries the new path.
// Holders of the old font keep it alive.
void Font::SetDefaultPath(std::string path)
{
    g_defaultPath = std::move(path);
    g_default.reset();
    g_defaultFailed = false;
}

std::string Font::DefaultPath()
{
    if (!g_defaultPath.empty()) return g_defaultPath;
    if (const char* env = std::getenv("AEGIS_FONT"); env && *env) return env;
    return AEGIS_DEFAULT_FONT;
}

// A failure is remembered too, so a missing font is not searched for and reported again on each
// call; SetDefaultPath clears that.
std::shared_ptr<Font> Font::Default()
{
    if (g_default || g_defaultFailed) return g_default;
    const std::string chosen = DefaultPath();
    std::string why;
    g_default = TryLoad(chosen, why);
    if (!g_default && chosen != AEGIS_DEFAULT_FONT)
    {
        // A bad override must not leave the game without any text.
        Diagnostics::Warning("UI font '" + chosen + "' " + why + "; using " + AEGIS_DEFAULT_FONT + " instead");
        g_default = Load(AEGIS_DEFAULT_FONT);
    }
    else if (!g_default)
        NoFont(chosen, why);
    g_defaultFailed = !g_default;
    return g_default;
}

std::shared_ptr<Font> Font::Load(const std::string& path)
{
    std::string why;
    auto font = TryLoad(path, why);
    if (!font) NoFont(path, why);
    return font;
}

// Only an unusable regular face is a failure, and `why` is then set. Sibling faces are optional
// and their reasons are dropped.
std::shared_ptr<Font> Font::TryLoad(const std::string& path, std::string& why)
{
    auto regular = ReadFace(path, why);
    if (!regular) return nullptr;
    std::shared_ptr<Font> font(new Font());
    font->m_path = path;
    // Part of the glyph key: ids count up instead of being reused, so fonts do not pick up each
    // other's glyphs.
    font->m_id = g_nextFontId++;
    font->m_faces[0] = std::move(regular);
    const std::filesystem::path p(path);
    // For /f/Sans.ttf the stem is /f/Sans, so the bold file is looked for at /f/Sans-Bold.ttf.
    const std::string stem = (p.parent_path() / p.stem()).string(), ext = p.extension().string();
    auto sibling = [&](std::initializer_list<const char*> suffixes) -> std::unique_ptr<Face>
    {
        std::string missing;
        for (const char* s : suffixes)
            if (auto f = ReadFace(stem + s + ext, missing)) return f;
        return nullptr;
    };
    font->m_faces[1] = sibling({"-Bold"});
    font->m_faces[2] = sibling({"-Oblique", "-Italic"});
    font->m_faces[3] = sibling({"-BoldOblique", "-BoldItalic"});
    return font;
}

const Font::Face& Font::FaceFor(FontStyle style) const
{
    const int i = static_cast<int>(style);
    if (m_faces[i]) return *m_faces[i];
    // Bold italic without its own file: prefer bold, then italic.
    if (style == FontStyle::BoldAndItalic && m_faces[1]) return *m_faces[1];
    if (style == FontStyle::BoldAndItalic && m_faces[2]) return *m_faces[2];
    return *m_faces[0];
}

Font::Metrics Font::VerticalMetrics(FontStyle style, int pixelSize) const
{
    const Face& f = FaceFor(style);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    const float s = f.Scale(pixelSize);
    return {ascent * s, descent * s, gap * s};
}

float Font::Kerning(char32_t left, char32_t right, FontStyle style, int pixelSize) const
{
    // GlyphIndex writes to the face's lookup cache, hence the cast.
    Face& f = const_cast<Face&>(FaceFor(style));
    const int k = stbtt_GetGlyphKernAdvance(&f.info, f.GlyphIndex(left), f.GlyphIndex(right));
    return k * f.Scale(pixelSize);
}

// The returned reference survives later insertions, but a Reset, which a miss may trigger, ends
// it; compare AtlasGeneration before using glyphs kept from earlier.
const Font::Glyph& Font::GetGlyph(char32_t cp, FontStyle style, int pixelSize)
{
    // The key has 14 bits for the size, and 16383 is the largest value that fits.
    pixelSize = std::clamp(pixelSize, 1, 16383);
    AtlasState& a = A();
    // Font id from bit 40, style at 36, size at 22, character in the low 22 bits; one character at
    // 20 px and at 21 px makes two entries.
    const uint64_t key = (static_cast<uint64_t>(m_id) << 40) | (static_cast<uint64_t>(style) << 36) |
                         (static_cast<uint64_t>(pixelSize) << 22) | (static_cast<uint64_t>(cp) & 0x3FFFFF);
    if (auto it = a.glyphs.find(key); it != a.glyphs.end()) return it->second;

    Face& f = const_cast<Face&>(FaceFor(style));
    const int gi = f.GlyphIndex(cp);
    const float scale = f.Scale(pixelSize);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.info, gi, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, gi, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    g.advance = advance * scale;
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0)
    {
        int px = 0, py = 0;
        if (!Pack(a, w, h, px, py))
        {
            // Full: grow once, then start over; texts notice the new generation and re-fetch.
            Reset(a, std::min(a.size * 2, kAtlasMax));
            // Cached with its advance but no bitmap, so the text still leaves room for it.
            if (!Pack(a, w, h, px, py)) return a.glyphs[key] = g; // larger than the whole atlas
        }
        std::vector<unsigned char> bitmap(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeGlyphBitmap(&f.info, bitmap.data(), w, h, w, scale, scale, gi);
        // The glyph and a clear pixel around it, which filtering samples at its edges.
        const int bx = px - 1, by = py - 1;
        // A glyph packed flush with the right or bottom edge has no pixel beyond it, so the block
        // is cut there.
        const int bw = std::min(w + 2, a.size - bx), bh = std::min(h + 2, a.size - by);
        for (int row = 0; row < bh; ++row)
            for (int col = 0; col < bw; ++col)
            {
                uint8_t* p = &a.pixels[(static_cast<size_t>(by + row) * static_cast<size_t>(a.size) +
                                        static_cast<size_t>(bx + col)) *
                                       4];
                const int gr = row - 1, gc = col - 1;
                // White with coverage in alpha, which leaves the colour to the quad's vertices.
                p[0] = p[1] = p[2] = 255;
                p[3] = gr >= 0 && gr < h && gc >= 0 && gc < w
                           ? bitmap[static_cast<size_t>(gr) * static_cast<size_t>(w) + static_cast<size_t>(gc)]
                           : 0;
            }
        AddDirty(a, {bx, by, bw, bh});
        const float size = static_cast<float>(a.size);
        g.xMin = static_cast<float>(x0);
        // stb's box has y pointing down from the baseline: y0 = -15, y1 = 4 becomes yMin = -4 with
        // height 19, so the top is at 15.
        g.yMin = static_cast<float>(-y1);
        g.width = static_cast<float>(w);
        g.height = static_cast<float>(h);
        // Texture coordinates start at the bottom; the bitmap's top row is at `py`.
        g.uv = {px / size, 1.0f - (py + h) / size, w / size, h / size};
    }
    return a.glyphs[key] = g;
}

const std::shared_ptr<Texture>& Font::Atlas()
{
    return A().texture;
}

void Font::FlushAtlas()
{
    AtlasState& a = A();
    // The texture still has the old size, so the whole atlas is uploaded, which covers any dirty
    // block as well.
    if (a.resized)
    {
        a.texture->SetPixels(a.size, a.size, a.pixels);
        a.resized = false;
        a.dirty = {};
        return;
    }
    const Texture::Block d = a.dirty;
    if (d.width == 0) return;
    const size_t row = static_cast<size_t>(d.width) * 4;
    std::vector<uint8_t> block(row * static_cast<size_t>(d.height));
    for (int r = 0; r < d.height; ++r)
        std::copy_n(a.pixels.data() +
                        (static_cast<size_t>(d.y + r) * static_cast<size_t>(a.size) + static_cast<size_t>(d.x)) * 4,
                    row, block.data() + static_cast<size_t>(r) * row);
    a.texture->SetPixelBlock(d, block.data(), block.size());
    a.dirty = {};
}

uint32_t Font::AtlasGeneration()
{
    return A().generation;
}

size_t Font::ClearAtlas()
{
    AtlasState& a = A();
    const size_t n = a.glyphs.size();
    if (n == 0) return 0;
    Reset(a, a.size);
    return n;
}
} // namespace platform
