#include "core/DelegateHelper.h"

#include <vector>

namespace game
{
platform::Task<void> DelegateHelper::WhenAllDelegates(const platform::Delegate<platform::Task<void>()>& del)
{
    std::vector<platform::Task<void>> tasks;
    for (const auto& subscriber : del.GetInvocationList())
    {
        platform::Task<void> task = subscriber();
        // A handler that hands back no task has nothing to wait for.
        if (task.Valid()) tasks.push_back(std::move(task));
    }
    co_await platform::WhenAll(std::move(tasks));
}
} // namespace game
