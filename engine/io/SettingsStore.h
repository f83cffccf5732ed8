#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class Log;

// The persistent key-value store: integers, floats and strings under case-sensitive
// keys, in one SQLite file (WAL, synchronous NORMAL). A write outside a batch is its
// own committed transaction; the writes inside a `Batch` commit together, so a value
// or a group of values survives the process being killed right after it returns.
//
// Opening never changes a file before it is proven ours: it is read through a
// read-only connection first (schema, integrity, every value), and only then opened
// for writing. A file that is not ours is reported once and never written. A file that
// is ours but cannot be written (read-only folder, full disk) is still read: the run
// plays the saved progress and keeps new values in memory. `saveProblem()` says why
// progress is not being saved, for the player.
//
// No write ever waits for a lock: a write that finds the file busy is kept in memory
// and retried at the next write, at `RetryPending()` and when the store closes.
class SettingsStore {
public:
  // Where a write stands when the write hook sees it: the file has been taken for
  // writing (its table made if it was new), one key's statement has run (not yet
  // durable), or a transaction has committed.
  enum class WritePoint { Opened, KeyWritten, Committed };
  using WriteHook = std::function<void(WritePoint, std::string_view key)>;

  struct Options {
    const char* vfs = nullptr;  // SQLite VFS by name; null for the default one
    int openBusyMs = 250;       // how long opening may wait for a lock (before any frame)
    int closeBusyMs = 1000;     // how long the last retry at close may wait
    // Not empty: the file is only read, and this is the saveProblem() (the caller has
    // already told the player why).
    std::string readOnlyReason;
    WriteHook writeHook;  // from the opening on (SetWriteHook replaces it)
  };

  // Groups the writes made while it lives into one transaction (nested batches join
  // the outer one). The file holds all of them or none.
  class Batch {
  public:
    explicit Batch(SettingsStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

  private:
    SettingsStore& store_;
  };

  explicit SettingsStore(Log& log);  // in memory only
  SettingsStore(Log& log, const std::string& path);
  SettingsStore(Log& log, const std::string& path, Options options);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  void SetInt(std::string_view key, int32_t value);
  // A stored integer outside 32 bits reads as the nearest 32-bit value.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  void SetInt64(std::string_view key, int64_t value);
  int64_t GetInt64(std::string_view key, int64_t defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;

  // Tries once more to write what is kept in memory; never waits. True when nothing is left.
  bool RetryPending();

  bool persistent() const { return db_ != nullptr; }  // the file is open for writing
  size_t pendingWrites() const { return pending_.size(); }
  // Empty while progress reaches the file; otherwise a short reason for the player.
  const std::string& saveProblem() const { return problem_; }
  void SetWriteHook(WriteHook hook) { hook_ = std::move(hook); }

  // Every value as it stands, for a snapshot of the settings a run starts from.
  using Value = std::variant<int64_t, double, std::string>;
  const std::map<std::string, Value, std::less<>>& values() const { return values_; }

private:
  bool ProbeReadOnly();
  bool OpenForWriting();
  bool LoadAll(sqlite3* db);
  void Write(std::string_view key, Value value);
  bool Flush();
  bool WritePending();
  void Fail(const std::string& what, const std::string& reason);
  void Busy(const std::string& what);
  void EndBatch();

  Log& log_;
  Options options_;
  sqlite3* db_ = nullptr;
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  std::vector<std::pair<std::string, Value>> pending_;  // in the order written
  int batchDepth_ = 0;
  bool busyReported_ = false;
  std::string problem_;
  WriteHook hook_;
};

}  // namespace engine
