/*
 * Turns argv into an Options value or an exit code. CLI11 handles flags, help and fixed word
 * lists, while numbers are first collected as text and then converted by strict helpers that throw
 * BadValue. A numeric option that was not given keeps its default. The catch clauses at the end
 * turn help into CLI11's own exit code, and bad input into a message on stderr and 2.
 */
#include "platform/app/Options.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform::app
{
namespace
{
// A value the command line cannot take: one line naming the flag, the value and what is allowed.
struct BadValue
{
    // Thrown by the helpers below and caught in ParseCommandLine. It does not derive from
    // std::exception, so a handler for that type would miss it.
    std::string flag, value, allowed;
};

// Decimal only: "010" is ten and "0x10" is no number.
template <class T>
T Whole(const char* flag, const std::string& text, T lo, T hi)
{
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Reading must stop exactly at the end of the text, so 12x, an empty text and a leading space
    // or plus sign are refused. Overflow arrives as an error code, and unsigned types take no
    // minus sign.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
        throw BadValue{flag, text, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi)};
    return v;
}

// Reads and checks the range as double and narrows only at the end: 0.0001 as a float is slightly
// smaller and would fall below its own lower bound. Exponents such as 1e2 are accepted.
float Seconds(const char* flag, const std::string& text, double lo, double hi, const char* allowed)
{
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads inf and nan, and nan slips through both range comparisons, so isfinite
    // has to catch it.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < lo || v > hi)
        throw BadValue{flag, text, allowed};
    return static_cast<float>(v);
}

void Size(const std::string& text, Options& o)
{
    // Splits at the first x, so 1280x720x2 leaves 720x2 as the height, which Whole refuses.
    const size_t x = text.find('x');
    const std::string allowed = "WxH with each side from 16 to 8192, for example 1280x720";
    if (x == std::string::npos) throw BadValue{"--size", text, allowed};
    try
    {
        o.width = Whole<int>("--size", text.substr(0, x), 16, 8192);
        o.height = Whole<int>("--size", text.substr(x + 1), 16, 8192);
    }
    catch (const BadValue&)
    {
        // Whole reports only the failing half; throwing anew makes the message show the full text
        // and the WxH form.
        throw BadValue{"--size", text, allowed};
    }
    // Reached only when both sides are good. WindowSize in App.cpp then prefers this size to the
    // device's shape.
    o.sizeSet = true;
}
} // namespace

int ParseCommandLine(int argc, char** argv, Options& o)
{
    CLI::App cli{"Aegis City"};
    // Numbers are taken as text and read here, decimal only, so every bad value gets the same clear line.
    std::string fixedDt, seed, frames, at, every, size, soak, quests;
    cli.add_flag("--headless", o.headless, "Run without window, GPU or audio device");
    cli.add_option("--fixed-dt", fixedDt,
                   "Fixed frame time in seconds (0.0001 to 0.333; alone: 1/60); real time becomes virtual")
        ->expected(0, 1)
        ->type_name("SECONDS");
    cli.add_option("--seed", seed, "Seed of the engine's random generator (0 to 18446744073709551615)")
        ->type_name("N");
    cli.add_option("--frames", frames, "Exit after this many frames")->type_name("N");
    cli.add_option("--data-dir", o.dataDir, "Folder of the persistent store");
    cli.add_flag("--dev", o.dev, "Development build behaviour: keep the log, log scene loads");
    cli.add_flag("--save-journal", o.saveJournal, "Print a line for every save the store commits");
    cli.add_option("--scene", o.scene, "Boot this scene instead of the splash scene");
    std::string devices;
    // Built from the profile list, so the help text and the refusal message follow it when a
    // profile is added.
    for (const auto& p : Device::Profiles()) devices += (devices.empty() ? "" : ", ") + p.name;
    cli.add_option("--device", o.device, "Emulated device: " + devices)
        ->check(CLI::Validator(
            [devices](std::string& v) -> std::string {
                // For a CLI11 validator an empty string means accepted; other text is the error
                // message.
                for (const auto& p : Device::Profiles())
                    if (p.name == v) return {};
                return "'" + v + "' is not a device profile; expected one of " + devices;
            },
            "PROFILE"));
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window to this file");
    cli.add_option("--at", at, "Seconds of play before the screenshot (0 to 3600)")->type_name("SECONDS");
    cli.add_option("--every", every, "With --screenshot: go on and write one every this many seconds (0.1 to 3600)")
        ->type_name("SECONDS");
    cli.add_option("--size", size, "Window size WxH")->type_name("WxH");
    cli.add_flag("--stats", o.stats, "Print frame statistics at exit");
    cli.add_option("--input-script", o.inputScript, "Scripted input file")->check(CLI::ExistingFile);
    std::string autoplay;
    cli.add_option("--autoplay", autoplay,
                   "Let the bot play the game: through the virtual input names (names, the default) or through "
                   "the keys and mouse the controls bind (devices)")
        ->expected(0, 1)
        ->type_name("[MODE]")
        ->check(CLI::IsMember({"names", "devices"}));
    cli.add_option("--autoplay-quests", quests, "Development: quests the bot completes before it stops (1 to 1000; default 5)")
        ->type_name("N");
    cli.add_flag("--bench", o.bench, "Run the frame-cost benchmark");
    cli.add_option("--audio-dump", o.audioDump, "Write what the mixer produced to a WAV file");
    cli.add_option("--ads-profile", o.adsProfile, "Sandbox ads: always, never, flaky or slow")
        ->check(CLI::IsMember({"always", "never", "flaky", "slow"}));
    cli.add_flag("--remove-ads", o.removeAds, "Development: ads removed, as after a purchase (rewarded ads stay)");
    cli.add_option("--ads-soak", soak, "Development: autoplay for this long while the ad sandbox is watched")
        ->type_name("SECONDS");
    cli.add_option("--network", o.network,
                   "Internet reachability: probe (ask the network), online or offline (forced); default online "
                   "for --autoplay, --bench, --input-script and --screenshot runs, probe otherwise")
        ->check(CLI::IsMember({"probe", "online", "offline"}));
    cli.add_flag("--notifications", o.notifications,
                 "Development: print every local notification scheduled, cancelled or shown, and list the pending "
                 "ones on screen");
    cli.add_flag("--update-notice", o.updateNotice, "Development: the start screen shows the update notice");

    try
    {
        cli.parse(argc, argv);
        // The flag may stand alone; its text is then empty, so count, not the text, tells whether
        // it was given.
        if (cli.count("--fixed-dt"))
            o.fixedDt = fixedDt.empty() ? 1.0f / 60.0f
                                        : Seconds("--fixed-dt", fixedDt, 0.0001, 0.333, "seconds from 0.0001 to 0.333");
        if (cli.count("--seed")) o.seed = Whole<uint64_t>("--seed", seed, 0, std::numeric_limits<uint64_t>::max());
        // The range starts at 0, so the negative value that means no limit comes only from the
        // default and cannot be typed.
        if (cli.count("--frames")) o.frames = Whole<long>("--frames", frames, 0, std::numeric_limits<long>::max());
        if (cli.count("--at")) o.screenshotAt = Seconds("--at", at, 0, 3600, "seconds from 0 to 3600");
        if (cli.count("--every"))
            o.screenshotEvery = Seconds("--every", every, 0.1, 3600, "seconds from 0.1 to 3600");
        if (cli.count("--autoplay"))
        {
            o.autoplay = true;
            // A bare --autoplay leaves the text empty, which counts as names.
            o.autoplayDevices = autoplay == "devices";
        }
        if (cli.count("--autoplay-quests")) o.autoplayQuests = Whole<int>("--autoplay-quests", quests, 1, 1000);
        if (cli.count("--ads-soak"))
        {
            o.adsSoak = Seconds("--ads-soak", soak, 60, 86400, "seconds from 60 to 86400");
            // A soak needs the bot, so it turns autoplay on. That also makes NetworkModeOf choose
            // Online unless --network says otherwise.
            o.autoplay = true;
        }
        if (cli.count("--size")) Size(size, o);
    }
    catch (const CLI::CallForHelp& e)
    {
        // Help is a kind of ParseError in CLI11, so the help handlers must stand before the
        // general one. exit prints the help and returns 0.
        return cli.exit(e);
    }
    catch (const CLI::CallForAllHelp& e)
    {
        return cli.exit(e);
    }
    catch (const CLI::ValidationError& e)
    {
        // ValidationError is a ParseError too; caught earlier, it prints without the hint to
        // --help.
        std::fprintf(stderr, "aegis: %s\n", e.what());
        return 2;
    }
    catch (const CLI::ParseError& e)
    {
        std::fprintf(stderr, "aegis: %s\nRun 'aegis --help' for the options.\n", e.what());
        return 2;
    }
    catch (const BadValue& e)
    {
        std::fprintf(stderr, "aegis: %s '%s' is not allowed; expected %s\n", e.flag.c_str(),
                     Diagnostics::Excerpt(e.value).c_str(), e.allowed.c_str());
        return 2;
    }
    // Run stops on a code of 0 or more, so success has to be negative.
    return -1;
}
} // namespace platform::app
