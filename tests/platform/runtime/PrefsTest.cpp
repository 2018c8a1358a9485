/*
 * Checks what the preference store keeps on a real disk. Values go in through the static Prefs
 * calls, the store is closed and then opened again on the same folder, so what is read back comes
 * from the SQLite file and not from memory. The crash test gives the writer a process of its own,
 * and two tests insert rows through plain SQLite, with the store closed, to plant values that
 * Prefs itself would not write. The last test is about the lock file that keeps a second engine
 * off the folder.
 */
#include "support/World.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

using namespace platform;

namespace
{
// Steady-clock seconds. On Linux this clock has one origin for the whole machine, so a stamp taken
// in a forked child can be compared with one taken in its parent.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Declare it first in a test: locals are destroyed in reverse order, so a World declared later has
// shut down before its folder is removed.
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
    // The child opens the store after the fork, and the parent only once the child is dead,
    // because an SQLite connection must not be carried across a fork.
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
            // The number in the key is also the index of its stamp: key0 goes with stamps[0],
            // which is how the parent knows which keys to look for.
            Prefs::SetString("key" + std::to_string(i), std::string(200, 'x'));
            Prefs::Tick(Now() - start);
            const double stamp = Now();
            if (write(pipeFd[1], &stamp, sizeof stamp) != sizeof stamp) _exit(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The parent's copy of the write end has to go, or the read loop below would wait for more
    // data instead of ending when the child is dead.
    close(pipeFd[1]);
    // Rounds of at least 2 ms give at most about 1300 stamps of 8 bytes, some 10 KB. That fits a
    // Linux pipe's default 64 KB, so the child does not block although nobody reads until it is
    // killed.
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
    EXPECT_FALSE(log.Contains(LogLevel::Error, "damaged"));
    // Measured against the writer's own last write, so a writer starved by a busy machine
    // does not make the store look late.
    const double lastWrite = std::min(killedAt, stamps.back());
    int expected = 0, missing = 0;
    for (size_t i = 0; i < stamps.size(); ++i)
    {
        // With the last write at 2.60 s, a key stamped at 1.50 s must be in the store, while one
        // stamped at 1.70 s is not counted. The extra 0.05 s is slack for timing.
        if (stamps[i] >= lastWrite - 1.05) continue; // inside the last second: may be lost
        ++expected;
        missing += Prefs::HasKey("key" + std::to_string(i)) ? 0 : 1;
    }
    Prefs::Close();
    // Without this the test could pass with no key old enough to be checked.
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
    EXPECT_TRUE(log.Contains(LogLevel::Error, "was damaged (file is not a database); moved it to"));
    // The replacement store must be a working one, so a value is written to it and read back after
    // a reopen below.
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
        // Nothing here calls Save or Close: the value can only reach the file through the World
        // shutting down at the end of this block.
        test::World w({.dataDir = dir.path});
        Prefs::SetInt("CurrentQuest", 4);
    }
    Prefs::Open(dir.path);
    EXPECT_EQ(Prefs::GetInt("CurrentQuest"), 4);
    Prefs::Close();
}

TEST(Prefs, ValuesOverTheSizeCapAreRefusedOnWriteAndSkippedOnLoad)
{
    TempDir dir;
    Prefs::Open(dir.path);
    Prefs::SetString("Name", "Aegis");
    {
        LogCapture log;
        // The key counts towards the cap: 1048576 bytes of value and 4 of 'Name' make the 1048580
        // in the message, so a value of exactly kMaxValueBytes is already too big.
        Prefs::SetString("Name", std::string(Prefs::kMaxValueBytes, 'x'));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not saving 'Name': 1048580 bytes is over the 1 MiB"));
    }
    EXPECT_EQ(Prefs::GetString("Name"), "Aegis") << "the refused value does not replace the old one";
    Prefs::Close();

    // A store another program stuffed: the big row is skipped, not loaded whole.
    sqlite3* db = nullptr;
    sqlite3_open((dir.path + "/prefs.sqlite").c_str(), &db);
    // Type 2 marks a string. The 8388608 bytes and the 4 of 'Huge' give the 8388612 reported on
    // load.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Huge', 2, CAST(zeroblob(8388608) AS TEXT))", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    LogCapture log;
    Prefs::Open(dir.path);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "skipped a saved value of 8388612 bytes"));
    EXPECT_FALSE(Prefs::HasKey("Huge"));
    EXPECT_EQ(Prefs::GetString("Name"), "Aegis");
    Prefs::Close();
}

TEST(Prefs, IntegersBeyond32BitsReadAsTheNearestInt)
{
    TempDir dir;
    // Opening and closing once creates the file with its prefs table, which the raw INSERT needs.
    Prefs::Open(dir.path);
    Prefs::Close();
    sqlite3* db = nullptr;
    sqlite3_open((dir.path + "/prefs.sqlite").c_str(), &db);
    // The first two integers lie one step outside the int range, above and below. Type 1 marks a
    // float, and 1e300 is far beyond the largest one, about 3.4e38.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('Coins', 0, 2147483648), ('Low', 0, -2147483649), "
                           "('Far', 0, 9000000000000000000), ('Big', 1, 1e300)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Prefs::Open(dir.path);
    EXPECT_EQ(Prefs::GetInt("Coins"), 2147483647) << "not wrapped to -2147483648";
    EXPECT_EQ(Prefs::GetInt("Low"), -2147483648);
    EXPECT_EQ(Prefs::GetInt("Far"), 2147483647);
    EXPECT_EQ(Prefs::GetFloat("Big"), std::numeric_limits<float>::max());
    Prefs::Close();
}

TEST(Prefs, ASecondGameOnTheSameFolderIsRefused)
{
    TempDir dir;
    {
        test::World first({.dataDir = dir.path});
        // Another running game holds the folder: the second process sees the lock it took.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // A flock belongs to the open file description, so the child must open the file anew;
            // through the descriptor it inherited it would share the parent's lock and see no
            // conflict.
            const int fd = open((dir.path + "/prefs.lock").c_str(), O_RDWR);
            _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the first game holds the folder's lock";
    }
    // A lock held elsewhere refuses the engine with a clear message, and leaves the store alone.
    const int fd = open((dir.path + "/prefs.lock").c_str(), O_RDWR);
    // Getting the lock also shows that the first World released it. A separate open conflicts even
    // within one process, so this descriptor can play the other game.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    try
    {
        test::World second({.dataDir = dir.path});
        ADD_FAILURE() << "a second engine started on a held folder";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("another Aegis City is running on the data folder " + dir.path), std::string::npos);
    }
    EXPECT_FALSE(Engine::Exists());
    close(fd);
    // Starts only if the refused attempt left neither an engine nor a lock behind.
    test::World third({.dataDir = dir.path});
}
