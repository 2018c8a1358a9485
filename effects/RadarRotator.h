#pragma once
// Turns a radar dish steadily, one fixed angle per physics step.
#include "platform/runtime/Component.h"

namespace game
{
class RadarRotator : public platform::Component
{
public:
    // --- Editor values ---
    /// Turn about the object's own up axis per physics step. [Units: degrees]
    float rotationSpeed = 10;

    void FixedUpdate() override;
};
} // namespace game
