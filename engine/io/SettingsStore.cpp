#include "engine/io/SettingsStore.h"

#include <sqlite3.h>

#include "engine/app/Log.h"

namespace engine {

namespace {
constexpr int kBusyTimeoutMs = 2000;

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};
}  // namespace

SettingsStore::SettingsStore(Log& log) : log_(log) {}

SettingsStore::SettingsStore(Log& log, const std::string& path) : log_(log), path_(path) {
  if (!Open(path) || !LoadAll()) {
    values_.clear();
  }
}

SettingsStore::~SettingsStore() {
  if (db_) sqlite3_close_v2(db_);
}

void SettingsStore::Fail(const std::string& what) {
  log_.Error("settings: " + what + " (" + path_ + "); progress is kept in memory only for this run");
  // close_v2: a statement still open in the caller is finalized later; the handle goes then.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SettingsStore::Open(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    Fail(std::string("cannot open: ") + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Reading the schema first proves the file is a database before anything is written.
  const char* steps[] = {
      "PRAGMA schema_version",
      "PRAGMA journal_mode=WAL",
      "PRAGMA synchronous=NORMAL",
      "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value)",
  };
  for (const char* sql : steps) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      Fail("cannot read: " + message);
      return false;
    }
  }
  return true;
}

bool SettingsStore::LoadAll() {
  Statement s;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &s.stmt, nullptr) != SQLITE_OK) {
    Fail(std::string("cannot read: ") + sqlite3_errmsg(db_));
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
    switch (sqlite3_column_type(s.stmt, 1)) {
      case SQLITE_INTEGER:
        values_[key] = static_cast<int64_t>(sqlite3_column_int64(s.stmt, 1));
        break;
      case SQLITE_FLOAT:
        values_[key] = sqlite3_column_double(s.stmt, 1);
        break;
      case SQLITE_TEXT:
        values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 1)),
                                   static_cast<size_t>(sqlite3_column_bytes(s.stmt, 1)));
        break;
      default:
        break;  // NULL or BLOB: not ours, reads as absent
    }
  }
  if (rc != SQLITE_DONE) {
    Fail(std::string("cannot read: ") + sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

void SettingsStore::Write(std::string_view key, Value value) {
  if (db_) {
    Statement s;
    int rc =
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (auto* i = std::get_if<int64_t>(&value))
        sqlite3_bind_int64(s.stmt, 2, *i);
      else if (auto* d = std::get_if<double>(&value))
        sqlite3_bind_double(s.stmt, 2, *d);
      else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text(s.stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
      rc = sqlite3_step(s.stmt);
    }
    if (rc != SQLITE_DONE) Fail(std::string("cannot write '") + std::string(key) + "': " + sqlite3_errmsg(db_));
  }
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Write(key, int64_t{value}); }
void SettingsStore::SetFloat(std::string_view key, float value) { Write(key, double{value}); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<int64_t>(&it->second);
  return v ? static_cast<int32_t>(*v) : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<double>(&it->second);
  return v ? static_cast<float>(*v) : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

}  // namespace engine
