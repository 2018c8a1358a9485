#include "quests/FloatingText.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

#include <stdexcept>

namespace game
{
using namespace platform;

void FloatingText::SetTextInfo(const std::string& text, Color color)
{
    Text* label = FloatText.Get();
    if (!label) throw std::runtime_error("FloatingText has no FloatText");
    label->text = text;
    label->color = color;
    const Vector3 to{static_cast<float>(Random::Range(-100, 100)), static_cast<float>(Random::Range(-100, 100)), 0};
    Tween::LocalMove(label->transform(), to, 1);
}

void FloatingText::Deactive() { Destroy(&gameObject()); }
} // namespace game
