/*
 * Holds the enabled cameras and brains and the running shakes, and drives the brains from two
 * engine phases. CameraRig gives them their physics step and Camera their frame step; each brain
 * decides for itself which one to act on. During those steps brains ask for the highest-priority
 * camera, and listeners can sum the shakes at a position.
 */
#include "platform/camera/CameraSystem.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCameraBase.h"
#include "platform/runtime/Time.h"

#include <algorithm>

namespace platform
{
CameraSystem& CameraSystem::Get() { return Engine::Get().System<CameraSystem>(); }

namespace
{
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item)
{
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(item);
}
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item)
{
    // Also clears references whose object is gone, so they don't pile up.
    std::erase_if(list, [&](const Ref<T>& r) { return r == &item || !r; });
}
} // namespace

void CameraSystem::Add(VirtualCameraBase& camera) { AddOnce(m_cameras, camera); }
void CameraSystem::Remove(VirtualCameraBase& camera) { RemoveFrom(m_cameras, camera); }
void CameraSystem::Add(CameraBrain& brain) { AddOnce(m_brains, brain); }
void CameraSystem::Remove(CameraBrain& brain) { RemoveFrom(m_brains, brain); }

VirtualCameraBase* CameraSystem::HighestPriority() const
{
    VirtualCameraBase* best = nullptr;
    for (const auto& ref : m_cameras)
    {
        VirtualCameraBase* c = ref.Get();
        // A camera with a parent camera is left to that parent and does not compete here.
        if (!c || !c->IsActiveAndEnabled() || c->HasParentCamera()) continue;
        // With two cameras at priority 10, activation sequence 4 beats 3, whatever their order in
        // the list.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationSequence() > best->ActivationSequence()))
            best = c;
    }
    return best;
}

void CameraSystem::OnAfterSimulate()
{
    // A snapshot: a brain's update may enable or disable cameras and brains.
    const auto brains = m_brains;
    for (const auto& b : brains)
        if (CameraBrain* brain = b.Get()) brain->PhysicsStep();
}

void CameraSystem::OnPostLateUpdate()
{
    const auto brains = m_brains;
    for (const auto& b : brains)
        if (CameraBrain* brain = b.Get()) brain->FrameStep();
    const double now = Time::GameTime();
    // Dropping a shake here can't cause a jump, as its envelope is already 0 at Duration(). With
    // the default times that is 0.9 s after its start.
    std::erase_if(m_impulses, [now](const ImpulseEvent& e) { return now - e.startTime >= e.definition.Duration(); });
}

void CameraSystem::AddImpulse(const ImpulseDefinition& definition, const Vector3& origin, const Vector3& velocity)
{
    // The event holds its own copy of the definition, so later edits to the source leave a running
    // shake unchanged.
    ImpulseEvent e;
    e.definition = definition;
    e.origin = origin;
    e.velocity = velocity;
    e.startTime = Time::GameTime();
    // Per-engine sequence: the same run shakes the same way every time.
    e.seed = ++m_impulseSeed * 7919u;
    m_impulses.push_back(e);
}

Vector3 CameraSystem::ImpulseAt(const Vector3& position, int channelMask, bool flat) const
{
    // One shared bit is enough: channel 1 passes mask 3, channel 4 does not. Overlapping shakes
    // add up without a cap.
    const double now = Time::GameTime();
    Vector3 sum(0);
    for (const auto& e : m_impulses)
        if (e.definition.channel & channelMask) sum += e.Displacement(now, position, flat);
    return sum;
}
std::span<const Phase> CameraSystem::Phases() const
{
    // Static, because the returned span does not own its elements.
    static constexpr Phase kPhases[] = {Phase::CameraRig, Phase::Camera};
    return kPhases;
}

void CameraSystem::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::CameraRig: OnAfterSimulate(); break;
    case Phase::Camera: OnPostLateUpdate(); break;
    default: break;
    }
}
} // namespace platform
