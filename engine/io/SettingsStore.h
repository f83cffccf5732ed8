#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class Log;

// The persistent key-value store: integers, floats and strings under case-sensitive
// keys, in one SQLite file. Every write is its own committed transaction (WAL), so a
// value survives the process being killed right after the write returns.
//
// A file that cannot be opened or read (not a database, locked, unreadable) is reported
// once and left untouched; the store then keeps its values in memory for this run. A
// file that becomes unwritable is reported once; later writes stay in memory.
class SettingsStore {
public:
  explicit SettingsStore(Log& log);  // in memory only
  SettingsStore(Log& log, const std::string& path);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  void SetInt(std::string_view key, int32_t value);
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;

  bool persistent() const { return db_ != nullptr; }

private:
  using Value = std::variant<int64_t, double, std::string>;
  bool Open(const std::string& path);
  bool LoadAll();
  void Write(std::string_view key, Value value);
  void Fail(const std::string& what);

  Log& log_;
  sqlite3* db_ = nullptr;
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
