/*
 * Runs the frame's full-screen passes in list order, each reading the colour image the previous
 * one produced and drawing into one of two targets in turn. Programs are built when an enabled
 * pass is first met, cached by pass id, and dropped once that id leaves the list. The returned
 * reference points at the scene or at a member target, whose contents last until the next Run.
 */
#include "platform/render/detail/GlPostProcess.h"

#include "platform/render/FullScreenPass.h"
#include "platform/render/detail/Shaders.h"
#include "platform/runtime/Log.h"

#include <unordered_set>

namespace platform::detail
{
GlPostProcess::~GlPostProcess()
{
    if (m_res.Abandoned())
    {
        // The map destroys its programs after this body, so each must forget its id first. Entries
        // that failed to build hold no program.
        for (auto& [id, pp] : m_programs)
            if (pp.program) pp.program->Forget();
        return;
    }
    for (GlTarget& t : m_targets)
        m_res.FreeTarget(t);
}

const GlTarget& GlPostProcess::Run(const DrawList& frame, const GlTarget& scene)
{
    const GlTarget* source = &scene;
    int written = 0;
    std::unordered_set<uint64_t> live;
    for (FullScreenPass* pass : frame.passes)
    {
        // Recorded before the enabled check, so a disabled pass keeps its program and can be
        // switched on again without a compile.
        live.insert(pass->Id());
        if (!pass->enabled) continue;
        PassProgram& pp = m_programs[pass->Id()];
        // A failed pass has no program either; without the flag it would be compiled and logged
        // again every frame.
        if (!pp.program && !pp.failed)
        {
            pp.program = std::make_unique<GlProgram>();
            std::string log;
            if (!pp.program->Build(shaders::kFullScreenVertex,
                                   std::string(shaders::kPassHeader) + pass->Source(), log))
            {
                pp.failed = true;
                pp.program.reset();
                pass->SetError(log);
                Log::Error("Full-screen pass '" + pass->Name() + "' does not build, skipping it: " + log);
            }
        }
        if (pp.failed) continue;
        // Counts only passes that draw, so skipped ones do not upset the alternation: three drawn
        // passes write targets 0, 1, 0, and none writes the image it reads.
        GlTarget& target = m_targets[written++ % 2];
        m_res.EnsureTarget(target, frame.sceneWidth, frame.sceneHeight, false);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(0, 0, frame.sceneWidth, frame.sceneHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        GlProgram& p = *pp.program;
        p.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source->color);
        glUniform1i(p.Loc("_MainTex"), 0);
        glUniform2f(p.Loc("_MainTexSize"), static_cast<float>(frame.sceneWidth),
                    static_cast<float>(frame.sceneHeight));
        glUniform1f(p.Loc("_Time"), frame.time);
        // Unit 0 holds _MainTex, so property textures start at 1. The unit advances only for
        // textures the shader uses.
        int unit = 1;
        for (const FullScreenPass::Property& prop : pass->Properties())
        {
            const GLint loc = p.Loc(prop.name.c_str());
            // GL gives -1 for a name that is not an active uniform, including one declared but
            // unused, so such properties are passed over.
            if (loc < 0) continue;
            switch (prop.kind)
            {
            case FullScreenPass::Property::Kind::Float:
                glUniform1f(loc, prop.value.x);
                break;
            case FullScreenPass::Property::Kind::Vector:
                glUniform4f(loc, prop.value.x, prop.value.y, prop.value.z, prop.value.w);
                break;
            case FullScreenPass::Property::Kind::Texture:
                m_res.BindTexture(unit, prop.texture.get(), m_res.White());
                glUniform1i(loc, unit++);
                break;
            }
        }
        // Core-profile GL needs a vertex array bound even for a draw that reads no attributes.
        glBindVertexArray(m_res.EmptyVao());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        m_res.CountDraw(1);
        source = &target;
    }
    // Removes the failed flag as well, so a broken pass that leaves the list for a frame and
    // returns is built afresh.
    std::erase_if(m_programs, [&](const auto& entry) { return !live.contains(entry.first); });
    return *source;
}
} // namespace platform::detail
