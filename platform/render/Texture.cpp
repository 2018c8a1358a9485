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
std::atomic<uint64_t> g_nextTextureId{1};

void CheckSize(int width, int height, size_t bytes)
{
    if (width <= 0 || height <= 0 || bytes != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("Texture: pixel data does not match " + std::to_string(width) + "x" +
                                    std::to_string(height) + " RGBA");
}
} // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : m_width(width), m_height(height), m_pixels(std::move(rgba)), m_id(g_nextTextureId++)
{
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
    std::vector<uint8_t> rgba(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i)
        rgba[i * 4 + 3] = alpha[i];
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba)
{
    CheckSize(width, height, rgba.size());
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    ++m_version;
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
    return {static_cast<float>(x) / w, 1.0f - static_cast<float>(y + height) / h,
            static_cast<float>(width) / w, static_cast<float>(height) / h};
}
} // namespace platform
