/*
 * Keeps an RGBA image on the CPU together with a record of its changes, so that a GPU copy can be
 * brought up to date cheaply. Each write raises m_version: SetPixels forgets the kept blocks,
 * SetPixelBlock adds one. ChangedSince turns the version a copy was made at into one block to
 * send, or reports that the whole image is needed. The id outlives size changes and is what the
 * destructor uses to release the GPU copy.
 */
#include "platform/render/Texture.h"

#include "platform/render/detail/GpuRelease.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace platform
{
namespace
{
// Atomic, so textures created on different threads get different ids; 0 is not handed out at the
// start.
std::atomic<uint64_t> g_nextTextureId{1};
// Block changes remembered for a GPU copy that is behind; one further back gets the whole image.
constexpr size_t kKeptChanges = 32;

void CheckSize(int width, int height, size_t bytes)
{
    // The sign tests come first, since a negative size cast to size_t would become huge. A 2x3
    // image needs 24 bytes.
    if (width <= 0 || height <= 0 || bytes != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("Texture: pixel data does not match " + std::to_string(width) + "x" +
                                    std::to_string(height) + " RGBA");
}
} // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : m_width(width), m_height(height), m_pixels(std::move(rgba)), m_id(g_nextTextureId++)
{
    // Measures m_pixels because `rgba` has already been moved from.
    CheckSize(width, height, m_pixels.size());
}

Texture::~Texture()
{
    detail::ReleaseTexture(m_id);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba)
{
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

std::shared_ptr<Texture> Texture::FromAlpha(int width, int height, const std::vector<uint8_t>& alpha)
{
    if (width <= 0 || height <= 0 || alpha.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("Texture::FromAlpha: coverage does not match the size");
    // Filled with 255, then each fourth byte is overwritten: coverage 128 gives 255, 255, 255,
    // 128.
    std::vector<uint8_t> rgba(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i)
        rgba[i * 4 + 3] = alpha[i];
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba)
{
    // Checked before anything is changed, so a throw leaves the old image whole.
    CheckSize(width, height, rgba.size());
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    ++m_version;
    m_changes.clear();
    // Copies made before this version now fail the first test in ChangedSince.
    m_blocksFrom = m_version;
}

void Texture::SetPixelBlock(const Block& b, const uint8_t* rgba, size_t bytes)
{
    if (b.x < 0 || b.y < 0 || b.width <= 0 || b.height <= 0 || b.x + b.width > m_width ||
        b.y + b.height > m_height || bytes != static_cast<size_t>(b.width) * static_cast<size_t>(b.height) * 4)
        throw std::invalid_argument("Texture: pixel block does not fit the image");
    const size_t row = static_cast<size_t>(b.width) * 4;
    // The source rows are packed while the image's are m_width apart: a block at (3, 1) in an
    // image 10 wide starts at byte (10 + 3) * 4 = 52.
    for (int r = 0; r < b.height; ++r)
        std::copy_n(rgba + static_cast<size_t>(r) * row, row,
                    m_pixels.data() +
                        (static_cast<size_t>(b.y + r) * static_cast<size_t>(m_width) + static_cast<size_t>(b.x)) * 4);
    ++m_version;
    if (m_changes.size() == kKeptChanges)
    {
        // After versions 2 to 33 the list is full; making version 34 drops 2 and sets m_blocksFrom
        // to 2. A copy at 2 can still catch up from 3 to 34, one at 1 cannot.
        m_blocksFrom = m_changes.front().version;
        m_changes.erase(m_changes.begin());
    }
    m_changes.push_back({m_version, b});
}

bool Texture::ChangedSince(uint64_t version, Block& changed) const
{
    if (version < m_blocksFrom || version > m_version) return false;
    changed = {};
    int x1 = 0, y1 = 0;
    for (const Change& c : m_changes)
    {
        if (c.version <= version) continue;
        // Width 0 means no block found yet, as SetPixelBlock refuses empty blocks.
        if (changed.width == 0)
        {
            changed = c.block;
            x1 = c.block.x + c.block.width;
            y1 = c.block.y + c.block.height;
            continue;
        }
        changed.x = std::min(changed.x, c.block.x);
        changed.y = std::min(changed.y, c.block.y);
        x1 = std::max(x1, c.block.x + c.block.width);
        y1 = std::max(y1, c.block.y + c.block.height);
        // Blocks (0, 0) 2x2 and (5, 1) 3x4 end at x 8 and y 5, giving 8x5 from (0, 0).
        changed.width = x1 - changed.x;
        changed.height = y1 - changed.y;
    }
    // For an up-to-date copy this is true with an empty block: nothing to send.
    return true;
}

Color Texture::GetPixel(int x, int y) const
{
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const uint8_t* p =
        &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Rect Texture::PixelRectToUV(int x, int y, int width, int height) const
{
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    // Rows count from the top but v from the bottom: the top 16 rows of a 64-high image start at v
    // 0.75 and are 0.25 high.
    return {static_cast<float>(x) / w, 1.0f - static_cast<float>(y + height) / h,
            static_cast<float>(width) / w, static_cast<float>(height) / h};
}
} // namespace platform
