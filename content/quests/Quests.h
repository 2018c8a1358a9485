#pragma once
// The five quests of an environment scene and the quest manager that starts the saved one.
#include "content/city/CityBuilder.h"

#include <cstddef>

namespace content
{
/// Builds the quest manager (a root object whose ENV is `city.root`) and five quests under
/// `city.root`, each a chain of go-to tasks staged at the city's sites: a trigger zone completes a
/// task, a HUD marker (shown by the hint) points at it. Quests are built switched off; the
/// manager switches on the one at the saved quest index.
void BuildQuests(const BuiltCity& city, size_t environmentIndex);
} // namespace content
