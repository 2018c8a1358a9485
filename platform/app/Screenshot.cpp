/*
 * Reads the renderer's pixels back into a buffer and passes them, with the size that came with
 * them, to the PNG writer.
 */
#include "platform/app/Screenshot.h"

#include "platform/render/Renderer.h"
#include "platform/runtime/Log.h"

#include <stb/stb_image_write.h>

namespace platform::app
{
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // The size tests come before the write, so the encoder is never handed a short buffer: 2 x 2
    // pixels need exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4 ||
        !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
    {
        Log::Error("Could not write the PNG file '" + path + "'");
        return false;
    }
    return true;
}

bool SaveScreenshot(const std::string& path)
{
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!Renderer::Get().ReadPixels(pixels, w, h))
    {
        Log::Error("No frame has been drawn yet; no screenshot");
        return false;
    }
    return WritePng(path, w, h, pixels);
}
} // namespace platform::app
