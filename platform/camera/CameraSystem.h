#pragma once
// The camera rig's bookkeeping: the virtual cameras a brain chooses from, the brains it updates in
// their update method, and the shakes in flight.
#include "platform/camera/ImpulseDefinition.h"
#include "platform/runtime/Engine.h"

#include <vector>

namespace platform
{
class CameraBrain;
class VirtualCameraBase;

class CameraSystem final : public EngineSystem
{
public:
    /// After tweens (cameras follow tweened objects), before the HUD and drawing.
    static CameraSystem& Get();
    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;
    /// Brains that update in the physics step.
    void OnAfterSimulate();
    /// Brains that update after LateUpdate; drops finished shakes.
    void OnPostLateUpdate();

    // --- Registration (components do this when enabled and disabled) ---
    void Add(VirtualCameraBase& camera);
    void Remove(VirtualCameraBase& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);
    uint64_t NextActivation() { return ++m_activations; }

    /// The active camera without a parent camera that has the highest priority (ties: enabled
    /// last); nullptr when there is none.
    VirtualCameraBase* HighestPriority() const;

    // --- Camera shake ---
    void AddImpulse(const ImpulseDefinition& definition, const Vector3& origin, const Vector3& velocity);
    /// Sum of the shakes on `channelMask` felt at `position` now.
    Vector3 ImpulseAt(const Vector3& position, int channelMask, bool flat) const;
    size_t ImpulseCount() const { return m_impulses.size(); }

private:
    std::vector<Ref<VirtualCameraBase>> m_cameras;
    std::vector<Ref<CameraBrain>> m_brains;
    std::vector<ImpulseEvent> m_impulses;
    uint64_t m_activations = 0;
    uint32_t m_impulseSeed = 0;
};
} // namespace platform
