#pragma once
// The street thugs: three templates on the shared skeleton, each its own build, colours,
// fighting style and combo length, all on the shared state graph; and the list spawners pick from.
#include <memory>
#include <vector>

namespace platform
{
template <class T>
class Template;
} // namespace platform

namespace game
{
class AIController;
class AIControllerList;
} // namespace game

namespace content::thugs
{
/// The brawler, the boxer and the kicker, in that order.
const std::vector<std::shared_ptr<platform::Template<game::AIController>>>& ThugTemplates();
/// Every thug template, for a task to pick from at random.
std::shared_ptr<game::AIControllerList> ThugList();
} // namespace content::thugs
