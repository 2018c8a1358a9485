#pragma once
// The engine's and developers' command line.
#include <cstdint>
#include <string>

namespace platform::app
{
struct Options
{
    bool headless = false;
    /// > 0: fixed frame time and virtual real time. [Units: s]
    float fixedDt = 0;
    uint64_t seed = 1;
    /// Frames to run before exiting; negative runs until quit.
    long frames = -1;
    std::string dataDir;
    bool dev = false;
    /// Prints "SAVE ..." lines on stdout as the store loads and commits (crash-safety checks).
    bool saveJournal = false;
    /// Scene to boot instead of build index 0.
    std::string scene;
    std::string device = "desktop";
    /// PNG written after `screenshotAt` seconds of play (real time; virtual with --fixed-dt), then the run
    /// ends (unless `screenshotEvery` makes it a series).
    std::string screenshot;
    float screenshotAt = 0;
    /// Above 0: the run goes on after the first shot and writes one every this many seconds, each
    /// named after its time (shot.png: shot-12.5.png), until --frames or a quit ends it. [Units: s]
    float screenshotEvery = 0;
    int width = 1280;
    int height = 720;
    /// --size was given (otherwise an emulated phone gets a window of its own shape).
    bool sizeSet = false;
    /// Prints RESULT lines of frame figures at exit.
    bool stats = false;
    std::string inputScript;
    bool autoplay = false;
    /// The bot plays through keys and mouse found from the bindings ("--autoplay devices") instead of
    /// the virtual input names.
    bool autoplayDevices = false;
    /// Development: quests the bot completes before it reports and quits.
    int autoplayQuests = 5;
    bool bench = false;
    std::string audioDump;
    /// Sandbox ad profile: "always", "never", "flaky" or "slow" (empty: the data folder's settings).
    std::string adsProfile;
    /// Development: ads removed, as a purchase would.
    bool removeAds = false;
    /// Development: > 0 lets the bot play (autoplay is set) this long while the ad sandbox is watched,
    /// then prints the soak's RESULT lines. [Units: s of real time, virtual with --fixed-dt]
    double adsSoak = 0;
    /// Internet reachability: "probe", "online" or "offline"; empty: "online" for the bot, benchmarks,
    /// scripted runs and screenshots, "probe" otherwise.
    std::string network;
    /// Development: notifications scheduled, cancelled and shown printed, and the pending ones on screen.
    bool notifications = false;
    /// Development: the start screen offers the update notice, which nothing else asks for.
    bool updateNotice = false;
};

/// Parses argv. Returns an exit code when the program should stop (help: 0, bad input: 2, with a
/// message on stderr), or -1 to go on.
int ParseCommandLine(int argc, char** argv, Options& out);
} // namespace platform::app
