#pragma once
// Persistent key-value store (SQLite, WAL). Writes are visible at once and reach disk within a
// second, at quit and at focus loss, from a writer thread: a frame never waits for the disk.
#include <string>
#include <string_view>

namespace platform::Prefs
{
enum class OpenResult
{
    Opened,
    /// Another running game holds the folder: two writers would lose each other's progress.
    FolderInUse
};

/// Opens (or creates) the store in `folder` and holds the folder's lock until Close. Only a file
/// SQLite reports as damaged (corrupt, not a database) is moved aside and a fresh one started.
/// One that is busy, read-only, on a full disk or cannot be opened stays untouched: the game plays
/// on its values read read-only (defaults when even that fails, and then never writes over it),
/// says so once on the diagnostics channel and keeps trying to write. Called by the engine at
/// boot; again to switch folders.
OpenResult Open(const std::string& folder);
/// Writes pending values (waiting for the disk) and closes the store.
void Close();
bool IsOpen();
/// Prints "SAVE loaded <state>" at Open and "SAVE begin N <state>" / "SAVE done N" around every
/// commit on stdout (crash-safety checks). Set before Open.
void SetJournal(bool on);

/// Text values over this are refused by SetString and skipped when the store is read. [Units: bytes]
constexpr size_t kMaxValueBytes = 1024 * 1024;

void SetInt(std::string_view key, int value);
/// A stored integer beyond 32 bits reads as the nearest 32-bit value.
int GetInt(std::string_view key, int defaultValue = 0);
void SetFloat(std::string_view key, float value);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
/// Refused, with a warning, when key and value together are over kMaxValueBytes.
void SetString(std::string_view key, std::string_view value);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
/// Hands pending values to the writer now (it does not wait for them to reach disk).
void Save();
/// Save()s when at least a second has passed since the last one; reports write failures.
void Tick(double realSeconds);
/// Path of the open database file.
std::string Path();
} // namespace platform::Prefs
