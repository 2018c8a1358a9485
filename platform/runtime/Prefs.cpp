/*
 * Keeps saved values in memory and queues changes for a writer that puts them into SQLite. Open
 * takes the folder lock, reads the rows and picks how to go on: normally, afresh after damage,
 * saving later, or not saving. Getters look only at the in-memory map; setters update that map and
 * a list of pending changes, which Save, called directly or from Tick and Close, hands to the
 * writer. These functions share one Store without a mutex, so they must be called from one thread.
 * Close has to run before exit, or changes not yet handed over are lost.
 */
#include "platform/runtime/Prefs.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/detail/PrefsWriter.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

namespace platform::Prefs
{
namespace
{
using detail::PrefChanges;
using detail::PrefsWriter;
using detail::PrefValue;
using detail::PrefValues;

// A default Store is also the closed state: Close assigns a new one and carries over only journal.
struct Store
{
    bool open = false;
    bool journal = false;
    std::string path;
    PrefValues values;
    /// Changes since the last hand-over to the writer.
    PrefChanges changes;
    /// Null: nothing is written this run (the file could not be read, or is damaged and stuck).
    std::unique_ptr<PrefsWriter> writer;
    // The realSeconds of the last periodic flush; calling Save directly does not move it.
    double lastFlush = 0;
    int lockFd = -1;
    /// The write failure last told about; Open's own line stands for the first ones.
    std::string reportedError;
    // Set when Open started a writer without a connection; keeps Report quiet about failures until
    // a commit gets through.
    bool toldAtOpen = false;
};

Store& S()
{
    static Store s;
    return s;
}

constexpr double kFlushInterval = 1.0;

// --- The folder lock: one running game per data folder ---
// False only when another process holds it; a folder where no lock file can be made (read-only)
// cannot be written by anyone either.
bool TakeLock(Store& s, const std::filesystem::path& folder)
{
    const std::string lockPath = (folder / "prefs.lock").string();
    // Close-on-exec: a launched browser must not keep the folder locked after the game ends.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file without write permission can still be locked, as flock works on a read-only
    // descriptor.
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        // errno is read before close, which may overwrite it. Errors other than EWOULDBLOCK do not
        // stop the game.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    // The lock lasts as long as this descriptor, so it stays open until ReleaseLock.
    s.lockFd = fd;
    return true;
}

void ReleaseLock(Store& s)
{
    if (s.lockFd >= 0) ::close(s.lockFd);
    s.lockFd = -1;
}

// --- Reading ---
int64_t Bytes(sqlite3* db, sqlite3_int64 row, const char* column)
{
    sqlite3_blob* blob = nullptr;
    // A blob handle gives the size without copying the value out. A failure returns -1, which
    // ReadRows counts as 0.
    if (sqlite3_blob_open(db, "main", "prefs", column, row, 0, &blob) != SQLITE_OK) return -1;
    const int64_t n = sqlite3_blob_bytes(blob);
    sqlite3_blob_close(blob);
    return n;
}

bool IsText(const unsigned char* type)
{
    const std::string_view t = type ? reinterpret_cast<const char*>(type) : "";
    return t == "text" || t == "blob";
}

// Reads every row into `values`; rows over the size cap are skipped with a warning, without
// loading them. Returns SQLITE_OK, or the error code with `error`.
int ReadRows(sqlite3* db, PrefValues& values, std::string& error)
{
    // The message is copied while db is open, because SQLite owns the buffer.
    auto failed = [&] {
        error = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    };
    // typeof() reads the record header only, so a huge value is not loaded to be measured.
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, typeof(key), typeof(value) FROM prefs", -1, &list, nullptr) !=
        SQLITE_OK)
        return failed();
    std::vector<sqlite3_int64> rows;
    int rc;
    while ((rc = sqlite3_step(list)) == SQLITE_ROW)
    {
        const sqlite3_int64 row = sqlite3_column_int64(list, 0);
        int64_t bytes = 0;
        // Key and value count together, as in SetString: a 10-byte key with a value of 1048570
        // bytes makes 1048580, over the cap of 1048576, so the row is skipped.
        for (const auto& [column, index] : {std::pair{"key", 1}, std::pair{"value", 2}})
            if (IsText(sqlite3_column_text(list, index)))
                bytes += std::max<int64_t>(0, Bytes(db, row, column));
        if (bytes <= static_cast<int64_t>(kMaxValueBytes))
            rows.push_back(row);
        else
            Diagnostics::Warning("skipped a saved value of " + std::to_string(bytes) +
                                 " bytes, over the 1 MiB a value may hold");
    }
    sqlite3_finalize(list);
    // The loop also ends on an error; anything but SQLITE_DONE means the list is incomplete.
    if (rc != SQLITE_DONE) return failed();

    sqlite3_stmt* get = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs WHERE rowid = ?", -1, &get, nullptr) != SQLITE_OK)
        return failed();
    for (const sqlite3_int64 row : rows)
    {
        sqlite3_bind_int64(get, 1, row);
        rc = sqlite3_step(get);
        // A row with a NULL key is passed over, and so is a row id that has gone since the first
        // pass, which gives SQLITE_DONE.
        if (rc == SQLITE_ROW && sqlite3_column_text(get, 0))
        {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(get, 0));
            const std::string k(key, static_cast<size_t>(sqlite3_column_bytes(get, 0)));
            // The type column decides how value is read: 0 is an int, 1 a float and anything else
            // text.
            switch (sqlite3_column_int(get, 1))
            {
            case 0:
                // Wider integers (written by hand, or by another program) read as the nearest int.
                values[k] = static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(get, 2),
                                                                       std::numeric_limits<int>::min(),
                                                                       std::numeric_limits<int>::max()));
                break;
            case 1:
            {
                // Converting a double beyond float's range is undefined: clamp first.
                const double d = sqlite3_column_double(get, 2);
                // 1e300 becomes FLT_MAX. NaN bypasses std::clamp, which needs ordered values.
                values[k] = static_cast<float>(std::isnan(d) ? d : std::clamp<double>(d, -FLT_MAX, FLT_MAX));
                break;
            }
            default:
            {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get, 2));
                // Taking the length from SQLite keeps text with zero bytes inside whole. A NULL
                // value reads as an empty string.
                values[k] = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(get, 2))) : std::string();
            }
            }
        }
        const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        // SQLite refuses a bind on a statement that has not been reset since its last step.
        sqlite3_reset(get);
        if (!ok)
        {
            sqlite3_finalize(get);
            return failed();
        }
    }
    sqlite3_finalize(get);
    return SQLITE_OK;
}

// These three characters have a meaning in an SQLite URI. "a#1" becomes "file:a%231"; unescaped,
// the name would end at the "#".
std::string UriPath(const std::string& path)
{
    std::string out = "file:";
    for (const char c : path)
    {
        if (c == '?' || c == '#' || c == '%')
        {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        }
        else
            out += c;
    }
    return out;
}

// Reads the store without writing anything. Where SQLite cannot even read a WAL store
// read-only (a read-only folder, a full disk), a store with no pending log is read as an
// immutable file, which is the same thing.
bool ReadOnly(const std::string& path, PrefValues& values, int failedCode)
{
    for (const bool immutable : {false, true})
    {
        if (immutable)
        {
            std::error_code ec;
            const auto walBytes = std::filesystem::file_size(path + "-wal", ec);
            // By now failedCode holds the result of the plain attempt. Immutable mode ignores the
            // log and all locks, so it is refused when the -wal file has content, which would be
            // missed, or when another connection was using the store.
            const int primary = failedCode & 0xFF;
            if ((!ec && walBytes > 0) || primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return false;
        }
        sqlite3* db = nullptr;
        const std::string name = immutable ? UriPath(path) + "?immutable=1" : path;
        int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
        if (rc == SQLITE_OK)
        {
            sqlite3_busy_timeout(db, 200);
            // Rows go into a local map, so a read that fails halfway leaves the caller's values as
            // they were.
            PrefValues read;
            std::string readError;
            rc = ReadRows(db, read, readError);
            if (rc == SQLITE_OK)
            {
                values = std::move(read);
                sqlite3_close(db);
                return true;
            }
        }
        failedCode = rc;
        sqlite3_close(db);
    }
    return false;
}

// Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB, 267, masks to 11,
// which is SQLITE_CORRUPT. Busy and I/O errors give false, so they do not get the file moved
// aside.
bool Damaged(int code)
{
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Passes db on to the writer; nothing here closes it afterwards. A null db gives a writer with no
// connection yet. The journal flag is read at this moment, which is why it must be set before
// Open.
void StartWriter(Store& s, sqlite3* db)
{
    s.writer = std::make_unique<PrefsWriter>(s.path, db, s.values, s.journal);
}

// Moves a damaged store (and its log files, which belong to it) aside and starts a fresh one.
void MoveAside(Store& s, const std::string& why)
{
    // The clock count keeps the name apart from those of earlier moves, so an older damaged copy
    // is not replaced.
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    const std::string aside = s.path + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(s.path, aside, ec);
    if (ec)
    {
        Diagnostics::Error("the saved progress at " + s.path + " is damaged (" + why + ") and could not be moved aside (" +
                           ec.message() + "); this run starts afresh and will not be saved");
        // With no writer set, the run goes on in memory and the damaged file stays where it is.
        return;
    }
    // SQLite finds a log by the database's name, so these are moved before OpenWritable creates a
    // new store under that name.
    for (const char* suffix : {"-wal", "-shm"})
    {
        std::error_code ignored;
        if (std::filesystem::exists(s.path + suffix, ignored)) std::filesystem::rename(s.path + suffix, aside + suffix, ignored);
    }
    int code = 0;
    std::string error;
    sqlite3* db = detail::OpenWritable(s.path, code, error);
    if (!db)
    {
        Diagnostics::Error("the saved progress at " + s.path + " was damaged (" + why + ") and moved to " + aside +
                           "; a new store cannot be started (" + error + "), so this run will not be saved");
        return;
    }
    Diagnostics::Error("the saved progress at " + s.path + " was damaged (" + why + "); moved it to " + aside +
                       " and started a new one");
    StartWriter(s, db);
}

// Tells about write failures the writer met, each kind once, and when saving works again.
void Report(Store& s)
{
    if (!s.writer) return;
    const PrefsWriter::Status status = s.writer->Poll();
    if (!status.error.empty())
    {
        // The same failure seen on three ticks prints one line.
        if (!s.toldAtOpen && status.error != s.reportedError)
            Diagnostics::Error("cannot save progress to " + s.path + ": " + status.error + "; trying again");
        s.reportedError = status.error;
    }
    else if (status.commits > 0 && (s.toldAtOpen || !s.reportedError.empty()))
    {
        Diagnostics::Warning("progress is saved to " + s.path + " again");
        // Clearing both records lets the same failure be told again if it returns later.
        s.reportedError.clear();
        s.toldAtOpen = false;
    }
}

// Updates the map and the pending list together; nullopt means delete. Two sets of one key before
// a Save leave a single entry with the last value. The argument is moved only in the final line,
// after the map has taken its copy.
void Change(std::string_view key, std::optional<PrefValue> value)
{
    Store& s = S();
    if (value)
        s.values[std::string(key)] = *value;
    else if (auto it = s.values.find(key); it != s.values.end())
        s.values.erase(it);
    s.changes.values[std::string(key)] = std::move(value);
}

// Returns null for a missing key and also for a value of another type, without converting: after
// SetInt("a", 3), GetFloat("a") gives its default. The pointer is good only until that entry
// changes.
template <class T>
const T* Find(std::string_view key)
{
    auto it = S().values.find(key);
    if (it == S().values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}
} // namespace

OpenResult Open(const std::string& folder)
{
    // Saves and unlocks the previous folder when switching; does nothing if no store is open.
    Close();
    Store& s = S();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    s.path = (std::filesystem::path(folder) / "prefs.sqlite").string();
    if (!TakeLock(s, folder)) return OpenResult::FolderInUse;
    // Set even if the file turns out unreadable, so that Close still releases the lock.
    s.open = true;
    // Must be asked before OpenWritable, which may create the file.
    const bool existed = std::filesystem::exists(s.path, ec);

    int code = 0;
    std::string error;
    sqlite3* db = detail::OpenWritable(s.path, code, error);
    if (db && (code = ReadRows(db, s.values, error)) != SQLITE_OK)
    {
        sqlite3_close(db);
        db = nullptr;
        // Drops the rows read before the error, so a failed read does not leave half the values
        // behind.
        s.values.clear();
    }
    if (db)
        StartWriter(s, db);
    else if (Damaged(code))
        MoveAside(s, error);
    else if (ReadOnly(s.path, s.values, code) || !existed)
    {
        // Nothing is lost by writing later: the values came from the file, or there was none.
        Diagnostics::Error("cannot write the saved progress at " + s.path + " (" + error + "); playing on " +
                           (existed ? "the saved values" : "defaults") + " and saving once it can be written");
        s.toldAtOpen = true;
        StartWriter(s, nullptr);
    }
    else
        Diagnostics::Error("cannot read the saved progress at " + s.path + " (" + error +
                           "); playing on defaults and leaving the file as it is, so this run will not be saved");
    if (s.journal)
    {
        std::printf("SAVE loaded %s\n", detail::JournalState(s.values).c_str());
        std::fflush(stdout);
    }
    return OpenResult::Opened;
}

bool IsOpen() { return S().open; }

void SetJournal(bool on) { S().journal = on; }

std::string Path() { return S().path; }

void Save()
{
    Store& s = S();
    if (s.writer) s.writer->Submit(std::move(s.changes));
    // Reset explicitly, since a move may leave clearAll set. Without a writer the changes are
    // dropped here, as this run will not store them.
    s.changes = {};
}

void Tick(double realSeconds)
{
    Store& s = S();
    Report(s);
    // With lastFlush at 10.0, a tick at 10.4 returns and one at 11.0 saves. A time below lastFlush
    // means the clock restarted, so it saves and counts from there.
    if (realSeconds - s.lastFlush < kFlushInterval && realSeconds >= s.lastFlush) return;
    s.lastFlush = realSeconds;
    Save();
}

void Close()
{
    Store& s = S();
    if (!s.open) return;
    // Comes before Finish so that the last changes are part of the final write.
    Save();
    std::string error;
    if (s.writer && !s.writer->Finish(error))
        Diagnostics::Error("could not save the last progress to " + s.path + " at exit: " + error);
    const bool journal = s.journal;
    // Placed after Finish, so the folder stays locked during the last writes, and before the
    // reset, which would forget lockFd without closing it.
    ReleaseLock(s);
    s = Store{};
    s.journal = journal;
}

void SetInt(std::string_view key, int value) { Change(key, value); }

int GetInt(std::string_view key, int defaultValue)
{
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

void SetFloat(std::string_view key, float value) { Change(key, value); }

float GetFloat(std::string_view key, float defaultValue)
{
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

void SetString(std::string_view key, std::string_view value)
{
    if (key.size() + value.size() > kMaxValueBytes)
    {
        Diagnostics::Warning("not saving '" + Diagnostics::Excerpt(key) + "': " +
                             std::to_string(key.size() + value.size()) + " bytes is over the 1 MiB a value may hold");
        // An earlier value of the key stays in place.
        return;
    }
    Change(key, std::string(value));
}

std::string GetString(std::string_view key, std::string_view defaultValue)
{
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

void DeleteKey(std::string_view key)
{
    if (HasKey(key)) Change(key, std::nullopt);
}

// Pending changes are dropped because the clear would erase them anyway; sets made afterwards join
// the same batch beside clearAll.
void DeleteAll()
{
    Store& s = S();
    s.values.clear();
    s.changes = {};
    s.changes.clearAll = true;
}
} // namespace platform::Prefs
