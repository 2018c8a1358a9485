#pragma once
#include "core/TransformRuntimeSet.h"
#include "platform/runtime/Component.h"

#include <memory>

namespace game
{
/// Lists its own transform in `transforms` while enabled.
class RuntimeTransformSet : public platform::Component
{
public:
    /// The set to join.
    std::shared_ptr<TransformRuntimeSet> transforms;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
} // namespace game
