// Start-up time: from main to the first gameplay frame with the hero, headless, booting the
// gameplay scene as `aegis --scene GamePlay` does, with the game's own timed waits (the settle
// before the city loads) skipped. Each boot runs in a fresh process of this program, since the
// game keeps what it has built (sounds, city layouts) for the whole run: the first boot starts
// with an empty data folder, the others find what earlier runs stored there.
#include "support/World.h"
#include "content/Content.h"
#include "player/CharacterController.h"

#include "platform/app/Options.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace
{
constexpr int kRuns = 6;            // the first from an empty data folder, then warm ones
constexpr int kMaxFrames = 10000;   // a boot that takes longer has failed
const char* const kChildFlag = "--boot-once";

using Clock = std::chrono::steady_clock;

/// One boot in this process; prints its time and returns 0 when the hero came up.
int BootOnce(const Clock::time_point start, const std::string& dataDir)
{
    EngineConfig config;
    config.headless = true;
    config.dataDir = dataDir;
    config.skipWaits = true;
    double ms = -1;
    {
        Engine engine(config);
        content::Register(engine, app::Options{});
        engine.Boot("GamePlay");
        for (int frame = 0; frame < kMaxFrames; ++frame)
        {
            engine.Frame();
            if (FindObjectOfType<game::CharacterController>())
            {
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
    }
    if (ms < 0)
    {
        std::fprintf(stderr, "bench_startup: the hero never came up\n");
        return 1;
    }
    std::printf("%.3f\n", ms);
    return 0;
}

/// Runs one boot in a child process; its time, or a negative value when it failed.
double Child(const std::string& self, const std::string& dataDir)
{
    int out[2];
    if (pipe(out) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(self.c_str(), self.c_str(), kChildFlag, dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    // The time is the child's last line.
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return std::atof(text.c_str() + (text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1));
}
} // namespace

int main(int argc, char** argv)
{
    const Clock::time_point start = Clock::now();
    if (argc == 3 && std::string(argv[1]) == kChildFlag) return BootOnce(start, argv[2]);

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string dataDir = platform::test::MakeTempDir();
    std::vector<double> warm;
    double first = -1;
    int rc = 0;
    for (int i = 0; i < kRuns && rc == 0; ++i)
    {
        const double ms = Child(self, dataDir);
        std::printf("INFO boot %d: %.1f ms\n", i + 1, ms);
        if (ms < 0)
            rc = 1;
        else if (i == 0)
            first = ms;
        else
            warm.push_back(ms);
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    if (rc != 0)
    {
        std::fprintf(stderr, "bench_startup: a boot failed\n");
        return rc;
    }
    std::sort(warm.begin(), warm.end());
    std::printf("RESULT startup_first_run_ms %.1f ms\n", first);
    std::printf("RESULT startup_ms %.1f ms\n", warm[warm.size() / 2]);
    return 0;
}
