#pragma once
// Built-in shader sources. Bodies only: the GL layer prepends the #version line (GLSL 3.30 core on
// desktop, GLSL ES 3.00 with precision statements elsewhere), so every body stays within what both accept.

namespace platform::detail::shaders
{
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kDecalVertex;
extern const char* const kDecalFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kFullScreenVertex;
/// Declarations every full-screen pass gets before its own source.
extern const char* const kPassHeader;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;
} // namespace platform::detail::shaders
