#pragma once
#include "platform/runtime/Component.h"

namespace game
{
/// Silences the whole engine log in release builds; debug builds keep logging.
class GamesLog : public platform::Component
{
public:
    void Awake() override;
};
} // namespace game
