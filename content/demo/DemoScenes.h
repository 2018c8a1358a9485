#pragma once
// Scenes that show the renderer: "render-demo" (every feature at once) and "render-stress" (2,000 buildings).

namespace content
{
void RegisterDemoScenes();
} // namespace content
