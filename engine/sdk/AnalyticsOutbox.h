#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/io/SqliteFile.h"
#include "engine/io/WriteStep.h"
#include "engine/sdk/Analytics.h"

namespace engine {

class Log;

// One progression event as it waits to be sent: `seq` grows by one with every event
// ever stored and is never reused, so a collector can tell a repeat from a new event.
struct OutboxEvent {
  int64_t seq = 0;
  ProgressionStatus status = ProgressionStatus::Start;
  std::string field1, field2, field3;
  std::string version;  // the build that recorded it
  bool shared = false;  // the player agreed to send it
};

// The durable queue of analytics events, in a SQLite file of its own (WAL, synchronous
// NORMAL): each event is stored in its own transaction, so it survives the process
// being killed right after. Events the player agreed to share wait until a collector
// acknowledges them; the others are kept for the local record only, the newest
// `kLocalKeep` of them. A file that cannot be opened or written is reported once and
// left alone; the queue then lives in memory for this run. Safe to use from any thread.
class AnalyticsOutbox {
public:
  static constexpr int64_t kLocalKeep = 1000;
  // The largest event number: the largest integer every JSON reader keeps exactly. A file
  // holding a larger or a negative one is refused.
  static constexpr int64_t kMaxSeq = int64_t{1} << 53;

  // ":memory:" for a queue that is never kept. `step`, when set, hears "opened", "event
  // stored" and "events acknowledged", each once its transaction has committed.
  AnalyticsOutbox(Log& log, const std::string& path, WriteStep step = {});
  ~AnalyticsOutbox();
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  // Stores the event and returns its sequence number.
  int64_t Append(OutboxEvent event);
  // Shared events not yet acknowledged, oldest first, at most `limit`.
  std::vector<OutboxEvent> Pending(size_t limit) const;
  size_t PendingCount() const;
  // Deletes the acknowledged events, all in one transaction; unknown numbers are ignored.
  void Acknowledge(const std::vector<int64_t>& seqs);

  bool persistent() const { return db_ != nullptr; }
  // Numbers the next event after `seq` when that is higher (what the analytics log shows
  // was already used, say after the file was lost); a number out of range is ignored.
  void ContinueAfter(int64_t seq);
  // A stored number as text, read only when it is a whole number from 0 to kMaxSeq.
  static bool ParseSeq(const std::string& text, int64_t& out);
  // What a file of ours holds, for a check that reads it without opening it as the outbox.
  static const SqliteFile::Schema& Schema();

private:
  bool Open(const std::string& path);
  static bool ReadLastSeq(sqlite3* db, int64_t& last, SqliteFile::Failure& failure);
  bool Exec(const char* sql);
  bool StoreRow(const OutboxEvent& event);
  void Fail(const std::string& what);

  Log& log_;
  std::string path_;
  sqlite3* db_ = nullptr;
  int64_t lastSeq_ = 0;
  std::deque<OutboxEvent> memory_;  // used once the file has failed
  WriteStep step_;
  mutable std::mutex lock_;
};

}  // namespace engine
