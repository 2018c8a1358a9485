#include "player/AnimationEventTriggers.h"

#include "player/CameraManager.h"
#include "quests/RequireService.h"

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

void AnimationEventTriggers::CameraShake(float p) { RequireService<CameraManager>("CameraManager").Shake(p); }
} // namespace game
