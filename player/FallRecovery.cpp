/*
 * Records footing while the hero is grounded, not flying and not over water, and watches his
 * height on each physics step. Falling below fallHeight starts one recovery, which runs inside the
 * flash's callback, or at once when there is no Fading instance.
 */
#include "player/FallRecovery.h"

#include "flow/Fading.h"
#include "player/CharacterController.h"

#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace game
{
using namespace platform;

void FallRecovery::Start()
{
    m_controller = GetComponent<CharacterController>();
    lastSafePosition = transform().Position();
    hasSafePosition = true;
}

void FallRecovery::FixedUpdate()
{
    const CharacterController* c = m_controller.Get();
    if (!c || recovering) return;
    if (c->m_IsGrounded && !c->WaterHit() && !c->Fly())
    {
        const double now = Time::GameTime();
        // Trimming leaves the newest sample at least safeLag old in front. With 0.5 s and samples
        // at 0, 0.2, 0.4, 0.6 and 0.8, the front is 0.2.
        m_trail.push_back({now, transform().Position()});
        while (m_trail.size() > 1 && now - m_trail[1].time >= safeLag) m_trail.pop_front();
        lastSafePosition = m_trail.front().position;
        hasSafePosition = true;
    }
    if (transform().Position().y >= fallHeight) return;

    // Set before the flash, so later steps return early instead of starting another.
    recovering = true;
    Fading* fading = Fading::Instance();
    if (!fading)
    {
        Recover();
        return;
    }
    const Ref<FallRecovery> self(this);
    fading->WhiteFlash(
        [self] {
            if (FallRecovery* r = self.Get()) r->Recover();
        },
        flashDelay);
}

void FallRecovery::Recover()
{
    recovering = false;
    if (!hasSafePosition) return;
    transform().SetPosition(lastSafePosition);
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetVelocity(Vector3(0));
}
} // namespace game
