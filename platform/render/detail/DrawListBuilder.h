#pragma once
// The renderer's front end: fills a DrawList from the components' lists and the frame's queues.
#include "platform/render/DrawList.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class Light;
} // namespace platform

namespace platform::detail
{
struct SceneLists;
struct FrameQueues;
class InstanceCache;

/// Where the frame is drawn. [Units: pixels]
struct FrameSize
{
    int screenWidth, screenHeight;
    int sceneWidth, sceneHeight;
    int outputWidth, outputHeight;
};

class DrawListBuilder
{
public:
    /// Square shadow map edge the fit snaps its texels to. [Units: texels]
    static constexpr int kShadowSize = 2048;

    /// Rebuilds `out` for this frame; `overlay` (may be empty) is the statistics text. `instances`
    /// carries what is still from frame to frame.
    static void Build(const SceneLists& lists, const FrameQueues& queues,
                      const std::vector<std::shared_ptr<FullScreenPass>>& passes, const FrameSize& size,
                      float time, const std::string& overlay, InstanceCache& instances, DrawList& out);

private:
    static void BuildCamera(const Camera& cam, const Light* light, const SceneLists& lists,
                            const FrameQueues& queues, const InstanceCache& instances, const DrawList& frame,
                            CameraView& out);
    static bool FitShadow(const Camera& cam, const Light& light, float shadowDistance, float aspect,
                          ShadowFit& out);
    static void BuildParticles(const Camera& cam, const SceneLists& lists, CameraView& out);
    static void BuildLines(const FrameQueues& queues, DrawList& out);
    static void BuildCanvas(const FrameQueues& queues, DrawList& out);
    static void BuildOverlay(const std::string& text, DrawList& out);
};
} // namespace platform::detail
