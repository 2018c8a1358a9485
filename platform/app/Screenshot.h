#pragma once
// PNG files of what the renderer drew.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::app
{
/// Writes RGBA pixels (rows top first). False, with a logged error, when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
/// The renderer's last frame to `path`. False when nothing was drawn yet or the file cannot be written.
bool SaveScreenshot(const std::string& path);
} // namespace platform::app
