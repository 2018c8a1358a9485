#pragma once
// A network library's debugging screen (test suite, mediation debugger): the network's loaded units
// over the game, labelled as a sandbox screen, with a close button.
#include "platform/runtime/Object.h"

#include <string>
#include <vector>

namespace platform
{
class GameObject;
}

namespace platform::vendor
{
class DebugScreenOverlay
{
public:
    DebugScreenOverlay(const std::string& title, const std::vector<std::string>& lines);
    ~DebugScreenOverlay();
    DebugScreenOverlay(const DebugScreenOverlay&) = delete;
    DebugScreenOverlay& operator=(const DebugScreenOverlay&) = delete;

    /// The close button was pressed.
    bool Closed() const { return m_closed; }

private:
    Ref<GameObject> m_root;
    bool m_closed = false;
};
} // namespace platform::vendor
