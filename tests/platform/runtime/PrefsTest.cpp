#include "tests/support/World.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace platform;

namespace
{
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct TempDir
{
    std::string path = test::MakeTempDir();
    ~TempDir() { std::filesystem::remove_all(path); }
};
} // namespace

TEST(Prefs, ValuesKeepTheirTypeAndSurviveReopening)
{
    TempDir dir;
    Prefs::Open(dir.path);
    Prefs::SetInt("Coins", 42);
    Prefs::SetFloat("CameraSensitivity", 0.75f);
    Prefs::SetString("Name", "Aegis");
    Prefs::SetInt("Gone", 1);
    Prefs::DeleteKey("Gone");
    EXPECT_EQ(Prefs::GetInt("Coins"), 42) << "a write is visible at once";
    EXPECT_EQ(Prefs::GetFloat("Coins", -1), -1) << "reading with another type gives the default";
    Prefs::Close();

    Prefs::Open(dir.path);
    EXPECT_EQ(Prefs::GetInt("Coins"), 42);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("CameraSensitivity"), 0.75f);
    EXPECT_EQ(Prefs::GetString("Name"), "Aegis");
    EXPECT_FALSE(Prefs::HasKey("Gone"));
    EXPECT_EQ(Prefs::GetInt("Missing", 5), 5);
    Prefs::Close();
}

TEST(Prefs, AKilledWriterLosesAtMostTheLastSecond)
{
    TempDir dir;
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(pipeFd[0]);
        Log::SetEnabled(false);
        Prefs::Open(dir.path);
        const double start = Now();
        for (int i = 0;; ++i)
        {
            Prefs::SetString("key" + std::to_string(i), std::string(200, 'x'));
            Prefs::Tick(Now() - start);
            const double stamp = Now();
            if (write(pipeFd[1], &stamp, sizeof stamp) != sizeof stamp) _exit(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    close(pipeFd[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
    kill(child, SIGKILL);
    const double killedAt = Now();
    waitpid(child, nullptr, 0);
    std::vector<double> stamps;
    double s;
    while (read(pipeFd[0], &s, sizeof s) == sizeof s) stamps.push_back(s);
    close(pipeFd[0]);
    ASSERT_GT(stamps.size(), 100u);

    LogCapture log;
    Prefs::Open(dir.path);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "unreadable"));
    // Measured against the writer's own last write, so a writer starved by a busy machine
    // does not make the store look late.
    const double lastWrite = std::min(killedAt, stamps.back());
    int expected = 0, missing = 0;
    for (size_t i = 0; i < stamps.size(); ++i)
    {
        if (stamps[i] >= lastWrite - 1.05) continue; // inside the last second: may be lost
        ++expected;
        missing += Prefs::HasKey("key" + std::to_string(i)) ? 0 : 1;
    }
    Prefs::Close();
    EXPECT_GT(expected, 100);
    EXPECT_EQ(missing, 0);
}

TEST(Prefs, AnUnreadableStoreIsMovedAsideAndAFreshOneStarted)
{
    TempDir dir;
    {
        std::ofstream bad(dir.path + "/prefs.sqlite", std::ios::binary);
        bad << std::string(8192, '\x5a');
    }
    LogCapture log;
    Prefs::Open(dir.path);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unreadable"));
    Prefs::SetInt("Coins", 3);
    Prefs::Close();
    int asideFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        asideFiles += e.path().filename().string().find("prefs.sqlite.corrupt-") == 0 ? 1 : 0;
    EXPECT_EQ(asideFiles, 1);
    Prefs::Open(dir.path);
    EXPECT_EQ(Prefs::GetInt("Coins"), 3);
    Prefs::Close();
}

TEST(Prefs, TheEngineWritesAtQuit)
{
    TempDir dir;
    {
        test::World w({.dataDir = dir.path});
        Prefs::SetInt("CurrentQuest", 4);
    }
    Prefs::Open(dir.path);
    EXPECT_EQ(Prefs::GetInt("CurrentQuest"), 4);
    Prefs::Close();
}
