#pragma once
// Where the player hears from: 3D voices are attenuated by their distance to the active listener
// and panned by their direction in its frame (+X right ear).
#include "platform/runtime/Component.h"

namespace platform
{
class AudioListener : public Component
{
public:
    /// The listener 3D voices are heard from: the most recently enabled one still active, or null.
    /// Without one, only the 2D part of each voice is heard.
    static AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;
};
} // namespace platform
