/*
 * Works out how canvas groups add up for an object. Evaluate gathers the active groups from the
 * object upwards, then folds them through Combine.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <vector>

namespace platform
{
CanvasGroup::State CanvasGroup::Combine(const State& inherited, const CanvasGroup& group)
{
    const float a = std::clamp(group.alpha, 0.0f, 1.0f);
    // The inherited state is dropped whole, so this group can be opaque or interactable under a
    // faded or disabled one.
    if (group.ignoreParentGroups) return {a, group.interactable, group.blocksRaycasts};
    return {inherited.alpha * a, inherited.interactable && group.interactable,
            inherited.blocksRaycasts && group.blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Evaluate(const GameObject& g, std::vector<const CanvasGroup*>* used)
{
    std::vector<const CanvasGroup*> groups;
    for (const GameObject* o = &g; o; o = o->Parent())
    {
        for (const CanvasGroup* c : o->GetComponents<CanvasGroup>())
            if (c->IsActiveAndEnabled()) groups.push_back(c);
        // Groups above one that ignores its parents have no say.
        if (!groups.empty() && groups.back()->ignoreParentGroups) break;
    }
    State s;
    // The groups were gathered innermost first, so go backwards to start at the outermost: alphas
    // 0.5 and 0.4 give 0.2.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        s = Combine(s, **it);
    if (used) *used = std::move(groups);
    return s;
}
} // namespace platform
