#pragma once
// RGBA8 images for materials, particles, decals, passes and the 2D layer.
#include "platform/runtime/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{
/// Pixels live on the CPU; the renderer uploads them on first use and again after SetPixels.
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
    /// Changes with every SetPixels.
    uint64_t Version() const { return m_version; }

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
    uint64_t m_id;
    uint64_t m_version = 1;
};
} // namespace platform
