/*
 * Searches the callbacks in list order, so an entry repeating an earlier name is not reached. The
 * shake is skipped when no CameraManager is found.
 */
#include "player/AnimationEventTriggers.h"

#include "player/CameraManager.h"
#include "core/Singleton.h"

namespace game
{
void AnimationEventTriggers::EventTrigger(std::string_view str)
{
    for (const AnimationEvents& e : AnimationCallBacks)
    {
        if (e.EventCallBack != str) continue;
        e.OnEventCallBack.Invoke();
        return;
    }
}

void AnimationEventTriggers::CameraShake(float p)
{
    if (CameraManager* camera = RequireService<CameraManager>("CameraManager")) camera->Shake(p);
}
} // namespace game
