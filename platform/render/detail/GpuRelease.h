#pragma once
// Lets meshes and textures tell the GL side that their GPU copies can go (no-op without a context).
#include <cstdint>

namespace platform::detail
{
void ReleaseMeshBuffers(uint64_t meshId);
void ReleaseTexture(uint64_t textureId);
} // namespace platform::detail
