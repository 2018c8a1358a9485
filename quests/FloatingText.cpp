/*
 * Shows a short text that drifts to a random spot, and removes it on request. The drift does not
 * end the object's life; Deactive does.
 */
#include "quests/FloatingText.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace game
{
using namespace platform;

void FloatingText::SetTextInfo(const std::string& text, Color color)
{
    Text* label = FloatText.Get();
    if (!label)
    {
        Log::Error("FloatingText has no FloatText");
        return;
    }
    label->text = text;
    label->color = color;
    // Both axes are drawn independently and z stays 0, so numbers shown together spread out within
    // the canvas plane.
    const Vector3 to{static_cast<float>(Random::Range(-100, 100)),
                     static_cast<float>(Random::Range(-100, 100)), 0};
    Tween::LocalMove(label->transform(), to, 1);
}

void FloatingText::Deactive()
{
    // Removes the whole object, not just this component.
    Destroy(&gameObject());
}
} // namespace game
