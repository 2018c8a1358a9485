/*
 * Checks the size through the non-throwing call before opening, so a missing or oversized file
 * gives nullptr unread; binary mode keeps line endings, and data/intro.txt is named intro.
 */
#include "platform/runtime/TextAsset.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform
{
std::shared_ptr<TextAsset> TextAsset::Load(const std::string& path)
{
    constexpr std::uintmax_t kMaxBytes = 1 << 20;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBytes) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_shared<TextAsset>(std::filesystem::path(path).stem().string(), std::move(text));
}
} // namespace platform
