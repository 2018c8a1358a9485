#pragma once
#include "ai/AIController.h"
#include "core/ScriptableList.h"
#include "platform/runtime/Template.h"

#include <memory>

namespace game
{
/// A shared list of enemy templates; a spawner picks one at random.
class AIControllerList : public ScriptableList<std::shared_ptr<platform::Template<AIController>>>
{
};
} // namespace game
