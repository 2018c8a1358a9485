#pragma once
// Private to the store: the values, the changes waiting for disk, and the thread that writes them.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

struct sqlite3;

namespace platform::detail
{
using PrefValue = std::variant<int, float, std::string>;
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

/// Changes not yet on disk: a value per key, or nullopt for a deleted key; `clearAll` first
/// empties the store.
struct PrefChanges
{
    bool clearAll = false;
    std::map<std::string, std::optional<PrefValue>, std::less<>> values;

    bool Empty() const { return !clearAll && values.empty(); }
    /// Adds `newer` on top of these changes (newer values win; a newer clear drops these).
    void Merge(PrefChanges&& newer);
    void ApplyTo(PrefValues& values) const;
};

/// "key=i:3 other=s:text", keys sorted, keys and text percent-encoded: one line of the save journal.
std::string JournalState(const PrefValues& values);

/// The store's connection for writing: WAL, the table in place. nullptr with the SQLite result
/// code and message when the file cannot be opened for writing.
sqlite3* OpenWritable(const std::string& path, int& code, std::string& error);

/// Writes changes on its own thread, so a locked, slow or full disk never holds up a frame. A
/// batch that fails stays queued (merged with later changes) and is tried again.
class PrefsWriter
{
public:
    struct Status
    {
        /// Why the last attempt failed; empty after a commit.
        std::string error;
        uint64_t commits = 0;
    };

    /// `db` may be null: the file is then opened on the first attempt. `committed` is what the
    /// file holds now. With `journal`, every commit is printed on stdout ("SAVE begin/done/failed").
    PrefsWriter(std::string path, sqlite3* db, PrefValues committed, bool journal);
    /// Finish()es if that has not happened yet.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    void Submit(PrefChanges changes);
    Status Poll() const;
    /// Makes one last attempt at what is queued and stops; false with `error` when it failed.
    bool Finish(std::string& error);

private:
    void Run();
    bool Commit(const PrefChanges& batch, std::string& error);
    void Journal(const char* what, uint64_t n, const std::string& state = {}) const;

    using Clock = std::chrono::steady_clock;
    const std::string m_path;
    const bool m_journal;
    sqlite3* m_db;
    PrefValues m_committed;
    uint64_t m_attempts = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    PrefChanges m_pending;
    Status m_status;
    Clock::time_point m_retryAt{};
    bool m_stop = false;
    std::string m_finalError;
    std::thread m_thread;
};
} // namespace platform::detail
