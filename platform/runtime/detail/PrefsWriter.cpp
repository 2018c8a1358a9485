/*
 * Saves preference changes to an SQLite file on a thread of its own, so Submit never waits for the
 * disk. Submit merges changes into one pending set; the thread takes that set and commits it as a
 * single transaction outside the lock. After a failure the set goes back beneath anything newer
 * and is retried later. Finish asks for a last attempt, joins the thread and closes the
 * connection. The mutex guards the pending set, the status and the stop flag, while the connection
 * and the committed state are the thread's alone until it is joined.
 */
#include "platform/runtime/detail/PrefsWriter.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>

namespace platform::detail
{
namespace
{
// A busy store is waited for this long per attempt (on the writer thread, never a frame).
constexpr int kBusyTimeoutMs = 2000;
// A failed write is tried again after this long.
constexpr auto kRetryInterval = std::chrono::seconds(2);

// Percent-encodes everything but letters, digits, '_', '.' and '-', so a key or text can't be
// mistaken for the journal's own spaces and '=' signs: "a b" becomes "a%20b".
std::string Encode(std::string_view text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text)
    {
        // A negative char would be invalid for isalnum and would give a wrong index into the hex
        // digits.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '_' || c == '.' || c == '-')
            out += ch;
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool Step(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Binds a value and its type tag (0 int, 1 float, 2 text) as parameters 2 and 3.
void BindValue(sqlite3_stmt* st, const PrefValue& value)
{
    if (const int* i = std::get_if<int>(&value))
    {
        sqlite3_bind_int(st, 2, 0);
        sqlite3_bind_int(st, 3, *i);
    }
    else if (const float* f = std::get_if<float>(&value))
    {
        sqlite3_bind_int(st, 2, 1);
        sqlite3_bind_double(st, 3, *f);
    }
    else
    {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(st, 2, 2);
        sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
}
} // namespace

void PrefChanges::Merge(PrefChanges&& newer)
{
    // A newer clear makes everything older pointless, so the newer set replaces this one whole.
    if (newer.clearAll)
    {
        *this = std::move(newer);
        return;
    }
    // An empty value marks a removal and is merged like any other, because the key may still be in
    // the file.
    for (auto& [key, value] : newer.values) values[key] = std::move(value);
}

void PrefChanges::ApplyTo(PrefValues& target) const
{
    // The clear comes first: values beside it were set after it and must survive it. Commit keeps
    // the same order.
    if (clearAll) target.clear();
    for (const auto& [key, value] : values)
    {
        if (value)
            target[key] = *value;
        else
            target.erase(key);
    }
}

// Lists the values as space-separated key=type:value entries: key "a b" holding the text "x=1"
// gives "a%20b=s:x%3D1".
std::string JournalState(const PrefValues& values)
{
    std::string out;
    for (const auto& [key, value] : values)
    {
        if (!out.empty()) out += ' ';
        out += Encode(key) + '=';
        if (const int* i = std::get_if<int>(&value))
            out += "i:" + std::to_string(*i);
        else if (const float* f = std::get_if<float>(&value))
        {
            char text[32];
            // Nine significant digits are enough to read any float back exactly.
            std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f));
            out += text;
        }
        else
            out += "s:" + Encode(std::get<std::string>(value));
    }
    return out;
}

// Returns a connection the caller must close, or null with the reason in `code` and `error`.
sqlite3* OpenWritable(const std::string& path, int& code, std::string& error)
{
    sqlite3* db = nullptr;
    code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK)
    {
        // Set before the first statement, so the ones below also wait for a busy store.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // SQLite falls back to reading a file it may not write; for writing that is a failure.
        if (sqlite3_db_readonly(db, "main") == 1)
        {
            sqlite3_close(db);
            code = SQLITE_READONLY;
            error = "the file or its folder is read-only";
            return nullptr;
        }
        if (Step(db, "PRAGMA journal_mode=WAL") && Step(db, "PRAGMA synchronous=NORMAL") &&
            Step(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)"))
            return db;
        code = sqlite3_extended_errcode(db);
    }
    // The message is read before the close, which frees it. SQLite may hand back a connection even
    // when opening fails, so it is closed here too; closing null does nothing.
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    return nullptr;
}

PrefsWriter::PrefsWriter(std::string path, sqlite3* db, PrefValues committed, bool journal)
    : m_path(std::move(path)), m_journal(journal), m_db(db), m_committed(std::move(committed)),
      m_thread([this] { Run(); })
{
}

PrefsWriter::~PrefsWriter()
{
    std::string error;
    Finish(error);
}

void PrefsWriter::Submit(PrefChanges changes)
{
    if (changes.Empty()) return;
    {
        std::lock_guard lock(m_mutex);
        m_pending.Merge(std::move(changes));
    }
    m_wake.notify_one();
}

PrefsWriter::Status PrefsWriter::Poll() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

// May be called again, as the destructor does after an explicit Finish: there is then no thread to
// join and no connection to close, and the result is the same.
bool PrefsWriter::Finish(std::string& error)
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    error = m_finalError;
    return error.empty();
}

void PrefsWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        if (m_pending.Empty())
        {
            if (m_stop) return;
            m_wake.wait(lock);
            continue;
        }
        // At stop, one last attempt whatever the retry schedule says.
        if (!m_stop && Clock::now() < m_retryAt)
        {
            // A Submit ends this wait early, but the loop checks the time again and resumes
            // waiting; a stop goes straight to the last attempt.
            m_wake.wait_until(lock, m_retryAt);
            continue;
        }
        PrefChanges batch = std::move(m_pending);
        // A moved-from set has no guaranteed contents, so it is emptied explicitly.
        m_pending = {};
        // Read under the same lock as the batch. If a stop arrives during the commit, this stays
        // false and a failure still gets one more attempt.
        const bool last = m_stop;
        lock.unlock();
        std::string error;
        const bool ok = Commit(batch, error);
        lock.lock();
        if (ok)
        {
            m_status.error.clear();
            ++m_status.commits;
            continue;
        }
        // The failed batch is the older one, so the pending changes are merged onto it; the other
        // way round, old values would overwrite new ones.
        batch.Merge(std::move(m_pending));
        m_pending = std::move(batch);
        m_status.error = error;
        m_retryAt = Clock::now() + kRetryInterval;
        if (last)
        {
            m_finalError = error;
            return;
        }
    }
}

bool PrefsWriter::Commit(const PrefChanges& batch, std::string& error)
{
    // An earlier failure closed the connection, so this attempt opens a new one.
    if (!m_db)
    {
        int code = 0;
        m_db = OpenWritable(m_path, code, error);
        if (!m_db) return false;
    }
    // The message is taken before the rollback, which would reset it.
    auto fail = [&] {
        error = sqlite3_errmsg(m_db);
        Step(m_db, "ROLLBACK");
        // A fresh connection next time: the file may have changed under this one (remounted, replaced).
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    };
    // Takes the write lock at once, so a busy store shows up here and not halfway through the
    // batch.
    if (!Step(m_db, "BEGIN IMMEDIATE")) return fail();
    if (batch.clearAll && !Step(m_db, "DELETE FROM prefs")) return fail();
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* put = nullptr;
    bool ok = sqlite3_prepare_v2(m_db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", -1, &put,
                                 nullptr) == SQLITE_OK;
    for (auto it = batch.values.begin(); ok && it != batch.values.end(); ++it)
    {
        const auto& [key, value] = *it;
        // Both statements take the key as parameter 1; only the insert has a type and a value to
        // bind.
        sqlite3_stmt* st = value ? put : del;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) BindValue(st, *value);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    // Done before fail() can run, because sqlite3_close refuses to close a connection with
    // unfinalized statements. Finalizing null does nothing.
    sqlite3_finalize(del);
    sqlite3_finalize(put);
    if (!ok) return fail();

    // Built on a copy: m_committed moves on only once COMMIT succeeds, so a failed batch leaves no
    // trace in it.
    PrefValues next = m_committed;
    batch.ApplyTo(next);
    const uint64_t n = ++m_attempts;
    // Printed before the commit and confirmed after it: whatever the moment of a crash, the file
    // holds either the last confirmed state or this one.
    Journal("begin", n, JournalState(next));
    if (!Step(m_db, "COMMIT"))
    {
        Journal("failed", n);
        return fail();
    }
    m_committed = std::move(next);
    Journal("done", n);
    return true;
}

void PrefsWriter::Journal(const char* what, uint64_t n, const std::string& state) const
{
    if (!m_journal) return;
    std::printf("SAVE %s %llu%s%s\n", what, static_cast<unsigned long long>(n), state.empty() ? "" : " ",
                state.c_str());
    // Flushed at once, so the "begin" line has left the process's buffer before the commit it
    // announces.
    std::fflush(stdout);
}
} // namespace platform::detail
