#include "platform/runtime/Prefs.h"

#include "platform/runtime/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <variant>

namespace platform::Prefs
{
namespace
{
using Value = std::variant<int, float, std::string>;

struct Store
{
    sqlite3* db = nullptr;
    std::string path;
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;
    std::set<std::string, std::less<>> deleted;
    bool clearAll = false;
    double lastFlush = 0;
};

Store& S()
{
    static Store s;
    return s;
}

constexpr double kFlushInterval = 1.0;

bool Exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK)
    {
        Log::Error(std::string("Prefs: ") + (err ? err : "sqlite error"));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Opens the file and reads every row; false when the file is not a readable store.
bool TryOpen(Store& s)
{
    if (sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(s.db, 2000);
    if (sqlite3_exec(s.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_exec(s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!key) continue;
        switch (sqlite3_column_int(st, 1))
        {
        case 0: s.values[key] = sqlite3_column_int(st, 2); break;
        case 1: s.values[key] = static_cast<float>(sqlite3_column_double(st, 2)); break;
        default:
        {
            const unsigned char* text = sqlite3_column_text(st, 2);
            s.values[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

void CloseDb(Store& s)
{
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
}

void MarkDirty(std::string_view key)
{
    Store& s = S();
    s.deleted.erase(std::string(key));
    s.dirty.emplace(key);
}

template <class T>
const T* Find(std::string_view key)
{
    auto it = S().values.find(key);
    if (it == S().values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}
} // namespace

void Open(const std::string& folder)
{
    Close();
    Store& s = S();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    s.path = (std::filesystem::path(folder) / "prefs.sqlite").string();
    s.values.clear();
    if (TryOpen(s)) return;

    // Unreadable: move it aside with its journal files and start afresh.
    CloseDb(s);
    s.values.clear();
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    const std::string aside = s.path + ".corrupt-" + std::to_string(stamp);
    std::filesystem::rename(s.path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(s.path + suffix, ec);
    Log::Error("Prefs: store at " + s.path + " was unreadable; moved to " + aside + " and started a new one");
    if (!TryOpen(s))
    {
        Log::Error("Prefs: cannot create a store at " + s.path + "; values will not persist");
        CloseDb(s);
    }
}

bool IsOpen() { return S().db != nullptr; }

std::string Path() { return S().path; }

void Save()
{
    Store& s = S();
    if (!s.db || (s.dirty.empty() && s.deleted.empty() && !s.clearAll)) return;
    if (!Exec(s.db, "BEGIN IMMEDIATE")) return;
    bool ok = true;
    if (s.clearAll) ok = Exec(s.db, "DELETE FROM prefs");
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* put = nullptr;
    ok = ok && sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", -1, &put,
                                  nullptr) == SQLITE_OK;
    for (const auto& key : s.deleted)
    {
        if (!ok) break;
        sqlite3_bind_text(del, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(del) == SQLITE_DONE;
        sqlite3_reset(del);
    }
    for (const auto& key : s.dirty)
    {
        if (!ok) break;
        auto it = s.values.find(key);
        if (it == s.values.end()) continue;
        sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (auto* i = std::get_if<int>(&it->second))
        {
            sqlite3_bind_int(put, 2, 0);
            sqlite3_bind_int(put, 3, *i);
        }
        else if (auto* f = std::get_if<float>(&it->second))
        {
            sqlite3_bind_int(put, 2, 1);
            sqlite3_bind_double(put, 3, *f);
        }
        else
        {
            sqlite3_bind_int(put, 2, 2);
            sqlite3_bind_text(put, 3, std::get<std::string>(it->second).c_str(), -1, SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
    }
    sqlite3_finalize(del);
    sqlite3_finalize(put);
    if (ok && Exec(s.db, "COMMIT"))
    {
        s.dirty.clear();
        s.deleted.clear();
        s.clearAll = false;
    }
    else
    {
        Exec(s.db, "ROLLBACK");
        Log::Error(std::string("Prefs: write failed: ") + sqlite3_errmsg(s.db));
    }
}

void Tick(double realSeconds)
{
    Store& s = S();
    if (realSeconds - s.lastFlush < kFlushInterval && realSeconds >= s.lastFlush) return;
    s.lastFlush = realSeconds;
    Save();
}

void Close()
{
    Store& s = S();
    if (!s.db) return;
    Save();
    CloseDb(s);
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.lastFlush = 0;
}

void SetInt(std::string_view key, int value)
{
    S().values[std::string(key)] = value;
    MarkDirty(key);
}

int GetInt(std::string_view key, int defaultValue)
{
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

void SetFloat(std::string_view key, float value)
{
    S().values[std::string(key)] = value;
    MarkDirty(key);
}

float GetFloat(std::string_view key, float defaultValue)
{
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

void SetString(std::string_view key, std::string_view value)
{
    S().values[std::string(key)] = std::string(value);
    MarkDirty(key);
}

std::string GetString(std::string_view key, std::string_view defaultValue)
{
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

void DeleteKey(std::string_view key)
{
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty.erase(std::string(key));
    s.deleted.emplace(key);
}

void DeleteAll()
{
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.clearAll = true;
}
} // namespace platform::Prefs
