#pragma once
#include "core/ScriptableList.h"
#include "platform/runtime/Template.h"

#include <memory>

namespace game
{
/// A shared list of particle effect templates (hit sparks and the like).
class ParticlesList : public ScriptableList<std::shared_ptr<platform::TemplateBase>>
{
};
} // namespace game
