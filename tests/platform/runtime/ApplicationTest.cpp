#include "support/World.h"

#include "platform/runtime/Application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace platform;

namespace
{
// Children of this process that have exited and not been waited for.
int Zombies()
{
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc"))
    {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after its last ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        n += state == 'Z' && ppid == getpid();
    }
    return n;
}
} // namespace

TEST(Application, AnOpenedLinkGoesToTheLauncherWhichIsWaitedFor)
{
    const std::string dir = test::MakeTempDir();
    {
        std::ofstream launcher(dir + "/xdg-open");
        launcher << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/opened\"\n";
    }
    std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (dir + ":" + path).c_str(), 1);
    const std::string link = "https://example.com/a b;$(touch x)";
    ASSERT_TRUE(Application::OpenURL(link));
    setenv("PATH", path.c_str(), 1);

    // The launcher is done within moments; it must then be gone, not left as a zombie.
    bool reaped = false;
    for (int i = 0; i < 500 && !reaped; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        reaped = std::filesystem::exists(dir + "/opened") && Zombies() == 0;
    }
    EXPECT_TRUE(reaped);
    std::ifstream opened(dir + "/opened");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(opened), {}), "1|" + link) << "one argument, no shell";
    std::filesystem::remove_all(dir);
}
