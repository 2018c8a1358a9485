#pragma once
#include "platform/runtime/Component.h"

namespace game
{
/// Keeps its object alive across single-mode scene loads. Put it on a root object.
class DontDestroyOnLoad : public platform::Component
{
public:
    void Awake() override;
};
} // namespace game
