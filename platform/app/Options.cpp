#include "platform/app/Options.h"

#include "platform/runtime/Application.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <sstream>

namespace platform::app
{
int ParseCommandLine(int argc, char** argv, Options& o)
{
    CLI::App cli{"Aegis City"};
    cli.add_flag("--headless", o.headless, "Run without window, GPU or audio device");
    cli.add_option("--fixed-dt", o.fixedDt, "Fixed frame time in seconds; real time becomes virtual")
        ->expected(0, 1)
        ->default_str("0.0166667")
        ->check(CLI::Range(0.0001f, 0.333f));
    cli.add_option("--seed", o.seed, "Seed of the engine's random generator");
    cli.add_option("--frames", o.frames, "Exit after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", o.dataDir, "Folder of the persistent store");
    cli.add_flag("--dev", o.dev, "Development build behaviour: keep the log, log scene loads");
    cli.add_option("--scene", o.scene, "Boot this scene instead of the splash scene");
    std::string devices;
    for (const auto& p : Device::Profiles()) devices += (devices.empty() ? "" : ", ") + p.name;
    cli.add_option("--device", o.device, "Emulated device: " + devices)
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                for (const auto& p : Device::Profiles())
                    if (p.name == v) return {};
                return "unknown device profile '" + v + "'";
            },
            "PROFILE"));
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window to this file");
    cli.add_option("--at", o.screenshotAt, "Seconds of play before the screenshot")->check(CLI::NonNegativeNumber);
    std::string size;
    cli.add_option("--size", size, "Window size WxH");
    cli.add_flag("--stats", o.stats, "Print frame statistics at exit");
    cli.add_option("--input-script", o.inputScript, "Scripted input file")->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play the game");
    cli.add_flag("--bench", o.bench, "Run the frame-cost benchmark");
    cli.add_option("--audio-dump", o.audioDump, "Write what the mixer produced to a WAV file");

    try
    {
        cli.parse(argc, argv);
        if (cli.count("--fixed-dt") && o.fixedDt <= 0) o.fixedDt = 1.0f / 60.0f;
        if (!size.empty())
        {
            char x = 0;
            std::istringstream in(size);
            if (!(in >> o.width >> x >> o.height) || x != 'x' || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192 || !in.eof())
                throw CLI::ValidationError("--size", "expected WxH, for example 1280x720");
            o.sizeSet = true;
        }
    }
    catch (const CLI::CallForHelp& e)
    {
        return cli.exit(e);
    }
    catch (const CLI::CallForAllHelp& e)
    {
        return cli.exit(e);
    }
    catch (const CLI::ParseError& e)
    {
        std::fprintf(stderr, "aegis: %s\nRun 'aegis --help' for the options.\n", e.what());
        return 2;
    }
    return -1;
}
} // namespace platform::app
