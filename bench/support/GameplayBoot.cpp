#include "bench/support/GameplayBoot.h"

#include "content/Content.h"
#include "player/CameraManager.h"
#include "player/CharacterController.h"

#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

#include <cstdio>

namespace bench
{
using namespace platform;

namespace
{
// Long enough for the start-up sequence (3 s settle, loads, flash) to hand over and for the
// quest's opening shot, which holds the hero in his intro pose, to end. [Units: s]
constexpr double kWarmUp = 24;
} // namespace

game::CharacterController* BootGameplay(Engine& engine, const char* program)
{
    // All the game registers, the ad package included: services the game looks up every frame
    // must be there, as in the game.
    content::Register(engine, platform::app::Options{});
    engine.Boot("GamePlay");
    while (Time::RealtimeSinceStartup() < kWarmUp) engine.Frame();
    auto* hero = FindObjectOfType<game::CharacterController>();
    if (!hero || !game::CameraManager::Instance())
    {
        std::fprintf(stderr, "%s: the hero or the camera rig did not come up\n", program);
        return nullptr;
    }
    return hero;
}

void RunInCircles()
{
    Input::Script().Press("Run");
    Input::Script().Hold("Vertical", 1);
    Input::Script().Hold("Horizontal", 0.25f);
    Input::Script().Hold("Mouse X", 0.2f);
}
} // namespace bench
