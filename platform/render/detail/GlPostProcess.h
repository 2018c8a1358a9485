#pragma once
// The full-screen pass chain over the 3D image, each pass's program built on first use.
#include "platform/render/DrawList.h"
#include "platform/render/detail/GlProgram.h"
#include "platform/render/detail/GlResources.h"

#include <memory>
#include <unordered_map>

namespace platform::detail
{
class GlPostProcess
{
public:
    explicit GlPostProcess(GlResources& resources) : m_res(resources) {}
    ~GlPostProcess();
    GlPostProcess(const GlPostProcess&) = delete;
    GlPostProcess& operator=(const GlPostProcess&) = delete;

    /// Runs the enabled passes from `scene`; returns the target holding the final image (`scene`
    /// itself without passes). A pass whose program does not build is skipped from then on.
    const GlTarget& Run(const DrawList& frame, const GlTarget& scene);

private:
    struct PassProgram
    {
        std::unique_ptr<GlProgram> program;
        bool failed = false;
    };

    GlResources& m_res;
    GlTarget m_targets[2];
    std::unordered_map<uint64_t, PassProgram> m_programs;
};
} // namespace platform::detail
