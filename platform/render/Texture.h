#pragma once
// RGBA8 images for materials, particles, decals, passes and the 2D layer.
#include "platform/runtime/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{
/// Pixels live on the CPU; the renderer uploads them on first use, again after SetPixels, and only
/// the changed blocks after SetPixelBlock.
/// Texture coordinates: (0, 0) is the image's bottom-left corner, (1, 1) its top-right.
class Texture
{
public:
    enum class Filter
    {
        Linear,
        Nearest
    };
    enum class Wrap
    {
        Repeat,
        Clamp
    };

    /// `rgba`: width x height x 4 bytes, rows top first (as images are stored).
    /// Throws std::invalid_argument when the sizes do not match.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
    /// White pixels with the given coverage as alpha (glyph atlases).
    static std::shared_ptr<Texture> FromAlpha(int width, int height, const std::vector<uint8_t>& alpha);

    Texture(int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Rows top first.
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    /// Replaces the image (any size); uploaded again before its next use.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    /// A block of pixels, column x and row y (counted from the top) of its top-left corner.
    struct Block
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Block&) const = default;
    };
    /// Replaces the pixels of `block` with `rgba` (block.width x block.height x 4 bytes, rows top
    /// first); only the block is uploaded again. Throws std::invalid_argument when it does not fit.
    void SetPixelBlock(const Block& block, const uint8_t* rgba, size_t bytes);
    /// The smallest block holding every change made after `version`; false when the whole image
    /// must be sent again (it was replaced since, or the changes are older than those kept).
    bool ChangedSince(uint64_t version, Block& changed) const;
    /// Pixel at column x, row y counted from the top.
    Color GetPixel(int x, int y) const;

    /// Texture-coordinate rectangle of a block of pixels given with rows counted from the top.
    Rect PixelRectToUV(int x, int y, int width, int height) const;

    // --- Sampling (read at every draw) ---
    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Repeat;
    /// Mipmaps for minified sampling (ground textures far away); off for pixel-exact 2D atlases.
    bool mipmaps = true;

    uint64_t Id() const { return m_id; }
    /// Changes with every SetPixels and SetPixelBlock.
    uint64_t Version() const { return m_version; }

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
    uint64_t m_id;
    uint64_t m_version = 1;
    // Blocks changed after version m_blocksFrom, each with the version it made.
    struct Change
    {
        uint64_t version;
        Block block;
    };
    std::vector<Change> m_changes;
    uint64_t m_blocksFrom = 1;
};
} // namespace platform
