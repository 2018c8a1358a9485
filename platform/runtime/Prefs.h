#pragma once
// Persistent key-value store (SQLite, WAL). Writes are visible at once and reach disk within a
// second, at quit and at focus loss.
#include <string>
#include <string_view>

namespace platform::Prefs
{
/// Opens (or creates) the store in `folder`. An unreadable store is moved aside and a fresh one
/// started, with a logged error. Called by the engine at boot; again to switch folders.
void Open(const std::string& folder);
/// Writes pending values and closes the store.
void Close();
bool IsOpen();

void SetInt(std::string_view key, int value);
int GetInt(std::string_view key, int defaultValue = 0);
void SetFloat(std::string_view key, float value);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
void SetString(std::string_view key, std::string_view value);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
/// Writes pending values now.
void Save();
/// Writes pending values when at least a second has passed since the last write to disk.
void Tick(double realSeconds);
/// Path of the open database file.
std::string Path();
} // namespace platform::Prefs
