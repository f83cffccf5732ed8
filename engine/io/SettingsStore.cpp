/*
 * Keeps typed values in a map and mirrors changes to them into one SQLite table. The getters
 * answer from values_ alone, which is filled from the file once, at construction. A set goes
 * through Write, which updates the map and, while db_ is open, queues the change in pending_;
 * Flush then commits the whole queue in one transaction, unless a batch is open. A busy file
 * leaves the queue for a later Flush, while other write errors go to Fail, which closes the file
 * and leaves the store running from memory.
 */
#include "engine/io/SettingsStore.h"

#include <limits>

#include "engine/app/Log.h"
#include "engine/io/SqliteFile.h"

namespace engine {

namespace {

using Statement = SqliteStatement;
const auto Text = SqliteFile::Text;
const auto Message = SqliteFile::Message;
const auto Exec = SqliteFile::Exec;

// What the player is told, by the kind of failure.
std::string Reason(int rc) {
  // The low byte is the primary code and extended results add detail above it: 1544
  // (SQLITE_READONLY_DIRECTORY) reads as 8, SQLITE_READONLY.
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "the data folder cannot be written";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "the settings file is in use by another program";
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return "the settings file is damaged or belongs to another program";
    default:
      return "the settings file cannot be written";
  }
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Our file holds the one table (with the index of its primary key) and nothing else.
const SqliteFile::Schema kOurSchema = {{"table|settings|settings", "index|sqlite_autoindex_settings_1|settings"},
                                       {{"settings", {"0|key|TEXT|0||1", "1|value||0||0"}}}};

}  // namespace

SettingsStore::Batch::Batch(SettingsStore& store) : store_(store) { ++store_.batchDepth_; }
SettingsStore::Batch::~Batch() { store_.EndBatch(); }

SettingsStore::SettingsStore(Log& log) : log_(log) {}

SettingsStore::SettingsStore(Log& log, const std::string& path) : SettingsStore(log, path, Options{}) {}

SettingsStore::SettingsStore(Log& log, const std::string& path, Options options)
    : log_(log), options_(options), path_(path), hook_(options_.writeHook) {
  if (!ProbeReadOnly()) {
    // A read that broke off partway may have filled some of the map; it is emptied so the run does
    // not start from part of a save.
    values_.clear();
    return;
  }
  // db_ stays null on this path, so the values just read are served and later sets change memory
  // only.
  if (!options_.readOnlyReason.empty()) {
    problem_ = options_.readOnlyReason;
    return;
  }
  // On failure the values read stay: the run plays them from memory.
  if (OpenForWriting() && hook_) hook_(WritePoint::Opened, {});
}

SettingsStore::~SettingsStore() {
  if (db_ && !pending_.empty()) {
    // The run is over: waiting here holds up no frame.
    sqlite3_busy_timeout(db_, options_.closeBusyMs);
    if (!Flush())
      log_.Error("settings: " + std::to_string(pending_.size()) + " values could not be saved (" + path_ + ")");
  }
  if (db_) sqlite3_close_v2(db_);
}

// Ends saving for the rest of the run: with db_ null, Write no longer queues and Flush has nothing
// to do. values_ is left alone here, so what was set can still be read. `what` goes to the log,
// `reason` to the player.
void SettingsStore::Fail(const std::string& what, const std::string& reason) {
  log_.Error("settings: " + what + " (" + path_ + "); progress is kept in memory only for this run");
  problem_ = reason;
  pending_.clear();
  // close_v2: a statement still open in the caller is finalized later; the handle goes then.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SettingsStore::Busy(const std::string& what) {
  // While the file is busy every set may fail, so only the first failure is logged until a Flush
  // succeeds and clears the flag.
  if (busyReported_) return;
  busyReported_ = true;
  problem_ = Reason(SQLITE_BUSY);
  log_.Error("settings: " + what + " (" + path_ + "); values wait in memory and are written at the next save");
}

bool SettingsStore::ProbeReadOnly() {
  SqliteFile::Failure failure;
  const SqliteFile::Options open{options_.vfs, options_.openBusyMs};
  if (SqliteFile::ProveOurs(
          path_, kOurSchema, open, [this](sqlite3* db, auto&) { return LoadAll(db); }, failure))
    return true;
  if (!failure.what.empty()) Fail(failure.what, Reason(failure.rc));  // LoadAll reports its own
  return false;
}

bool SettingsStore::OpenForWriting() {
  SqliteFile::Failure failure;
  const SqliteFile::Options open{options_.vfs, options_.openBusyMs};
  // The value column has no declared type, so SQLite keeps integers, floats and text as they were
  // bound and LoadAll can tell them apart. kOurSchema describes this same table; the two must
  // change together.
  db_ = SqliteFile::OpenForWriting(path_, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value)", open,
                                   failure);
  if (!db_) {
    Fail(failure.what, Reason(failure.rc));
    return false;
  }
  sqlite3_busy_timeout(db_, 0);  // from here on no write waits for a lock
  return true;
}

bool SettingsStore::LoadAll(sqlite3* db) {
  Statement s;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &s.stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(s.stmt, 0) == SQLITE_NULL) continue;
    std::string key = Text(s.stmt, 0);
    switch (sqlite3_column_type(s.stmt, 1)) {
      case SQLITE_INTEGER:
        values_[key] = static_cast<int64_t>(sqlite3_column_int64(s.stmt, 1));
        break;
      case SQLITE_FLOAT:
        values_[key] = sqlite3_column_double(s.stmt, 1);
        break;
      case SQLITE_TEXT:
        values_[key] = Text(s.stmt, 1);
        break;
      default:
        break;  // NULL or BLOB: not ours, reads as absent
    }
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) {
    Fail("cannot read: " + Message(db), Reason(rc));
    return false;
  }
  return true;
}

void SettingsStore::Write(std::string_view key, Value value) {
  if (db_) {
    // A key already queued is overwritten where it stands: setting it to 3 and then to 5 in one
    // batch leaves a single entry, 5. Repeated sets therefore do not grow the queue while the file
    // is busy.
    bool replaced = false;
    for (auto& [k, v] : pending_)
      if (k == key) {
        v = value;
        replaced = true;
      }
    if (!replaced) pending_.emplace_back(std::string(key), value);
  }
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
  if (batchDepth_ == 0) Flush();
}

void SettingsStore::EndBatch() {
  // With two nested batches the count goes from 2 to 1 without a commit, then from 1 to 0 with
  // one.
  if (--batchDepth_ == 0) Flush();
}

// Inside a batch nothing is tried, as a flush would commit half of the group; the true returned
// there does not mean the queue is empty.
bool SettingsStore::RetryPending() { return batchDepth_ > 0 || Flush(); }

bool SettingsStore::Flush() {
  if (!db_ || pending_.empty()) return true;
  // IMMEDIATE takes the write lock at once, so another writer shows up here, before any row is
  // touched.
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && !WritePending()) return false;  // reported and rolled back
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc != SQLITE_OK) {
    // Copied first, since a ROLLBACK would replace the connection's message and Fail closes the
    // connection.
    const std::string message = Message(db_);
    // Autocommit is off only while a transaction is open, so a BEGIN that failed is not rolled
    // back.
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    if (IsBusy(rc))
      Busy("the file is in use by another program");
    else
      Fail("cannot write: " + message, Reason(rc));
    return false;
  }
  // Copied because clear() destroys the key that the hook is given below.
  const std::string last = pending_.back().first;
  pending_.clear();
  if (busyReported_) {
    busyReported_ = false;
    problem_.clear();
    log_.Error("settings: the file is free again; every value kept in memory is saved (" + path_ + ")");
  }
  if (hook_) hook_(WritePoint::Committed, last);
  return true;
}

bool SettingsStore::WritePending() {
  Statement s;
  int rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1, &s.stmt, nullptr);
  for (size_t i = 0; rc == SQLITE_OK && i < pending_.size(); ++i) {
    const auto& [key, value] = pending_[i];
    // A statement that has been stepped must be reset before it takes new bindings; on the first
    // pass this changes nothing.
    sqlite3_reset(s.stmt);
    sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* n = std::get_if<int64_t>(&value))
      sqlite3_bind_int64(s.stmt, 2, *n);
    else if (auto* d = std::get_if<double>(&value))
      sqlite3_bind_double(s.stmt, 2, *d);
    else {
      const auto& text = std::get<std::string>(value);
      sqlite3_bind_text(s.stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
      if (hook_) hook_(WritePoint::KeyWritten, key);
    }
  }
  if (rc == SQLITE_OK) return true;
  const std::string message = Message(db_);
  // Finalized before the rollback and before Fail may close the connection; the null keeps the
  // dead handle from being used again.
  sqlite3_finalize(s.stmt);
  s.stmt = nullptr;
  Exec(db_, "ROLLBACK");
  if (IsBusy(rc))
    Busy("the file is in use by another program");
  else
    Fail("cannot write: " + message, Reason(rc));
  return false;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Write(key, int64_t{value}); }
void SettingsStore::SetInt64(std::string_view key, int64_t value) { Write(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Write(key, double{value}); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

int64_t SettingsStore::GetInt64(std::string_view key, int64_t defaultValue) const {
  auto it = values_.find(key);
  // Types are not converted: a key holding a float or a string gives the default here, although
  // HasKey is true for it.
  const auto* v = it == values_.end() ? nullptr : std::get_if<int64_t>(&it->second);
  return v ? *v : defaultValue;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const int64_t v = GetInt64(key, defaultValue);
  // A stored 3000000000 reads as 2147483647, where a plain cast would turn it negative.
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<double>(&it->second);
  if (!v) return defaultValue;
  // A double beyond float's range would be undefined to convert: it reads as the largest float.
  constexpr double top = std::numeric_limits<float>::max();
  return static_cast<float>(*v > top ? top : *v < -top ? -top : *v);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

}  // namespace engine
