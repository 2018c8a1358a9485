#pragma once
// Runs the game: parses the command line, starts the engine, registers content and drives frames.
#include "platform/app/Options.h"

#include <functional>

namespace platform
{
class Engine;
}

namespace platform::app
{
/// Registers scenes, templates and start-up hooks before boot.
using GameSetup = std::function<void(Engine&, const Options&)>;

/// The program's main: returns the process exit code.
int Run(int argc, char** argv, const GameSetup& setup);
} // namespace platform::app
