#pragma once
// A coin label: registers with the coin service from its first frame until a scene change
// unloads the scene that was active before it.
#include "platform/runtime/Component.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Text.h"

namespace game
{
class CoinsText : public platform::Component
{
public:
    /// Its own label, found on the first frame.
    platform::Ref<platform::Text> m_Text;

    void Start() override;
    void OnDestroy() override;

    /// Deregisters once the previously active scene is gone (an unloaded scene has no name) and
    /// logs the change.
    void ChangedActiveScene(platform::Scene current, platform::Scene next);
    void RemoveText();
};
} // namespace game
