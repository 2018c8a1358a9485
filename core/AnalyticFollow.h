#pragma once
// Sees every game analytics event name after cleaning. It keeps nothing.
#include "core/Singleton.h"
#include "core/StringVarList.h"

#include <memory>
#include <string_view>

namespace game
{
class AnalyticFollow : public Singleton<AnalyticFollow>
{
public:
    // --- Editor values ---
    /// Meant for followed event names; emptied at creation.
    std::shared_ptr<StringVarList> m_Folow;

    /// Registers the instance, then empties m_Folow.
    void Awake() override;
    void AddToFollowList(std::string_view text);
};
} // namespace game
