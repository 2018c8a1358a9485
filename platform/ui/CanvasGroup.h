#pragma once
// Fades a UI subtree and gates its pointer input.
#include "platform/runtime/Component.h"

#include <vector>

namespace platform
{
class GameObject;

class CanvasGroup final : public Component
{
public:
    /// Multiplies the alpha of every graphic below. [Limit: 0-1]
    float alpha = 1;
    /// Selectables below respond to the pointer.
    bool interactable = true;
    /// Graphics below can be hit by the pointer (and so block what lies under them).
    bool blocksRaycasts = true;
    /// Ignore the groups above this one.
    bool ignoreParentGroups = false;

    /// Combined effect of the active groups on `g` and its ancestors.
    struct State
    {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// `used`, when given, receives the groups that had a say.
    static State Evaluate(const GameObject& g, std::vector<const CanvasGroup*>* used = nullptr);
    /// Folds `group` into the state inherited from above.
    static State Combine(const State& inherited, const CanvasGroup& group);
};
} // namespace platform
