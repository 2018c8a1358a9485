// The store on a machine that fights back: locked, read-only, full disks.
#include "support/World.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace platform;
namespace fs = std::filesystem;

namespace
{
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int AsideFiles(const std::string& dir)
{
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(".corrupt-") != std::string::npos;
    return n;
}

// What an earlier run left: 300 coins at quest 3.
void SaveProgress(const std::string& dir)
{
    Prefs::Open(dir);
    Prefs::SetInt("Coins", 300);
    Prefs::SetInt("CurrentQuest", 3);
    Prefs::Close();
}

// Mounts stay private to this test process (each test runs in a process of its own).
bool CanMount()
{
    static const bool can = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return can;
}

// A small RAM disk on a fresh folder: a disk that fills up, or becomes read-only.
struct Disk
{
    std::string dir = test::MakeTempDir();
    bool mounted = false;
    explicit Disk(bool wantMount)
    {
        if (wantMount && CanMount()) mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~Disk()
    {
        if (mounted) umount2(dir.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    void Remount(bool readOnly) const
    {
        ASSERT_EQ(mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=256k"), 0);
    }
    void Fill() const
    {
        std::ofstream filler(dir + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {}
    }
};

// Another program (a backup tool, an SQLite shell) holding the store.
struct OtherConnection
{
    sqlite3* db = nullptr;
    explicit OtherConnection(const std::string& path, const char* sql)
    {
        sqlite3_open(path.c_str(), &db);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    ~OtherConnection() { Release(); }
    void Release()
    {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};
} // namespace

TEST(PrefsFailure, AStoreThatCannotBeWrittenIsKeptAndWrittenOnceItCanBe)
{
    const bool root = geteuid() == 0;
    struct Case
    {
        const char* name;
        bool mount;
        bool readable;
        const char* says;
        std::function<void(Disk&, std::unique_ptr<OtherConnection>&)> apply, undo;
    };
    const std::string store = "/prefs.sqlite";
    std::vector<Case> cases = {
        {"locked by another program", false, false, "cannot read the saved progress",
         [&](Disk& d, auto& other) {
             other = std::make_unique<OtherConnection>(
                 d.dir + store, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Other', 0, 1)");
         },
         [](Disk&, auto& other) { other->Release(); }},
    };
    if (root)
    {
        // Permissions do not stop root: a read-only mount and a full RAM disk do.
        cases.push_back({"on a read-only disk", true, true, "cannot write the saved progress",
                         [](Disk& d, auto&) { d.Remount(true); }, [](Disk& d, auto&) { d.Remount(false); }});
        cases.push_back({"on a full disk", true, true, "cannot write the saved progress",
                         [](Disk& d, auto&) { d.Fill(); }, [](Disk& d, auto&) { fs::remove(d.dir + "/filler"); }});
    }
    else
    {
        cases.push_back({"read-only file", false, true, "cannot write the saved progress",
                         [&](Disk& d, auto&) { chmod((d.dir + store).c_str(), 0444); },
                         [&](Disk& d, auto&) { chmod((d.dir + store).c_str(), 0644); }});
        cases.push_back({"read-only folder", false, true, "cannot write the saved progress",
                         [](Disk& d, auto&) { chmod(d.dir.c_str(), 0555); }, [](Disk& d, auto&) { chmod(d.dir.c_str(), 0755); }});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Disk disk(c.mount);
        if (c.mount && !disk.mounted) continue; // no mounting here: covered where tests may mount
        SaveProgress(disk.dir);
        std::unique_ptr<OtherConnection> other;
        c.apply(disk, other);
        const std::string before = Bytes(disk.dir + store);
        {
            LogCapture log;
            ASSERT_EQ(Prefs::Open(disk.dir), Prefs::OpenResult::Opened);
            EXPECT_EQ(Prefs::GetInt("Coins"), c.readable ? 300 : 0);
            EXPECT_EQ(Prefs::GetInt("CurrentQuest"), c.readable ? 3 : 0);
            Prefs::SetInt("Coins", Prefs::GetInt("Coins") + 150);
            for (int second = 1; second <= 3; ++second) Prefs::Tick(second);
            EXPECT_EQ(log.Count(c.says), 1u) << "said once, in one clear line";
            EXPECT_EQ(log.Lines().size(), 1u) << log.Lines().back().text;
            EXPECT_EQ(Bytes(disk.dir + store), before) << "the file stays untouched";
            EXPECT_EQ(AsideFiles(disk.dir), 0);
            c.undo(disk, other);
            Prefs::Close();
        }
        ASSERT_EQ(Prefs::Open(disk.dir), Prefs::OpenResult::Opened);
        // Written once it could be; a store that could not be read is never written over.
        EXPECT_EQ(Prefs::GetInt("Coins"), c.readable ? 450 : 300);
        EXPECT_EQ(Prefs::GetInt("CurrentQuest"), 3);
        Prefs::Close();
    }
}

TEST(PrefsFailure, AFailedWriteSaysWhySQLiteRefusedItEvenWithTheLogOff)
{
    Disk disk(true);
    if (!disk.mounted) GTEST_SKIP() << "needs a RAM disk to fill";
    LogCapture log;
    Log::SetEnabled(false); // as in release builds
    Prefs::Open(disk.dir);
    Prefs::SetInt("Coins", 300);
    Prefs::Save();
    disk.Fill();
    Prefs::SetString("Name", std::string(64 * 1024, 'n'));
    Prefs::Save();
    // The writer reports on the main thread, at the next tick after its attempt.
    for (int second = 2; second < 200 && !log.Contains("cannot save progress"); ++second)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Prefs::Tick(second);
    }
    Log::SetEnabled(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot save progress to " + disk.dir + "/prefs.sqlite: database or disk is full; trying again"));
    EXPECT_FALSE(log.Contains("not an error"));
    EXPECT_EQ(Prefs::GetString("Name").size(), 64u * 1024) << "the value stays readable meanwhile";
    fs::remove(disk.dir + "/filler");
    Prefs::Close();
    Prefs::Open(disk.dir);
    EXPECT_EQ(Prefs::GetString("Name").size(), 64u * 1024);
    Prefs::Close();
}

TEST(PrefsFailure, AnotherWriterNeverHoldsUpAFrameAndReadsSeeEveryWriteAtOnce)
{
    const std::string dir = test::MakeTempDir();
    SaveProgress(dir);
    std::chrono::duration<double> took{};
    {
        test::World w({.dataDir = dir});
        // A write transaction held for the whole run: every write of ours has to wait for it.
        OtherConnection other(dir + "/prefs.sqlite", "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('Other', 0, 1)");
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 900; ++frame)
        {
            Prefs::SetInt("Coins", Prefs::GetInt("Coins") + 1);
            w.RunFrames(1);
        }
        took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(Prefs::GetInt("Coins"), 1200) << "coins add to the stored balance";
        sqlite3_exec(other.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // 900 frames of 0.02 s ask for 18 writes; waiting for the lock would cost 2 s each (36 s in
    // all), so a quarter of that leaves room for any slow machine and still catches one wait in two.
    EXPECT_LT(took.count(), 9.0);
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::GetInt("Coins"), 1200);
    EXPECT_EQ(Prefs::GetInt("Other"), 1);
    Prefs::Close();
    fs::remove_all(dir);
}
