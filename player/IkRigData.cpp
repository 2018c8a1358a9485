/*
 * Creates the marker that remembers where an IK target rests; without a target it only logs a
 * message.
 */
#include "player/IkRigData.h"

#include "core/Mev_Log.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <string>
#include <utility>

namespace game
{
using namespace platform;

void IkRigData::CreateDefaultPositionTransform()
{
    Transform* target = TargetTransform.Get();
    if (!target)
    {
        Mev_Log::LogEvent(Mev_Log::ColorRed("Please Assign Target Transform to IkRigData"));
        return;
    }
    std::string name = target->gameObject().Name() + "Ref";
    Transform* parent = target->Parent();
    GameObject& marker = parent ? GameObject::Create(std::move(name), *parent) : GameObject::Create(std::move(name));
    // The marker shares the target's parent, so equal local positions put both at the same spot.
    // Rotation is not copied.
    marker.transform().SetLocalPosition(target->LocalPosition());
    defaultPositionTransform = marker.transform();
}
} // namespace game
