#include "core/AnalyticFollow.h"

namespace game
{
void AnalyticFollow::Awake()
{
    Singleton::Awake();
    if (m_Folow) m_Folow->Data.clear();
}

// Following names is not wanted yet; the hook exists so it can be added without touching callers.
void AnalyticFollow::AddToFollowList(std::string_view) {}
} // namespace game
