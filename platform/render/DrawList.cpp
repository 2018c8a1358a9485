/*
 * Empties the frame's lists but leaves sizes, time, lighting and the still instances untouched.
 */
#include "platform/render/DrawList.h"

namespace platform
{
void DrawList::Clear()
{
    cameras.clear();
    lines.clear();
    depthTestedLineVertices = 0;
    passes.clear();
    canvasVertices.clear();
    canvasBatches.clear();
    overlay.clear();
}
} // namespace platform
