/*
 * Keeps analytics events in a SQLite file and falls back to memory when that file fails. Opening
 * checks the file's schema and numbering and takes lastSeq_ from it; Append then numbers each
 * event and stores it in its own transaction, Pending hands out the shared ones and Acknowledge
 * deletes them. A failed write ends in Fail, which gives up db_ for the rest of the run, and a
 * null db_ is what sends later events to memory_. The private write helpers take no lock: they run
 * in the constructor or with lock_ already held.
 */
#include "engine/sdk/AnalyticsOutbox.h"

#include <algorithm>

#include "engine/app/Log.h"

namespace engine {

namespace {
constexpr int kBusyTimeoutMs = 2000;

using Statement = SqliteStatement;

// AUTOINCREMENT makes SQLite remember the highest seq in sqlite_sequence even after its row is
// deleted, which ReadLastSeq depends on. kSchema lists the same columns in the same order, so the
// two must change together.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL, "
    "field1 TEXT NOT NULL, field2 TEXT NOT NULL, field3 TEXT NOT NULL, version TEXT NOT NULL, "
    "shared INTEGER NOT NULL)";

// The one table and the sequence table its AUTOINCREMENT keeps; nothing else.
const SqliteFile::Schema kSchema = {
    {"table|events|events", "table|sqlite_sequence|sqlite_sequence"},
    {{"events",
      {"0|seq|INTEGER|0||1", "1|status|TEXT|1||0", "2|field1|TEXT|1||0", "3|field2|TEXT|1||0", "4|field3|TEXT|1||0",
       "5|version|TEXT|1||0", "6|shared|INTEGER|1||0"}},
     {"sqlite_sequence", {"0|name||0||0", "1|seq||0||0"}}}};

// The text is fetched before its byte count, since fetching may convert the value and change its
// length. NULL becomes an empty string.
std::string Column(sqlite3_stmt* stmt, int i) {
  const unsigned char* text = sqlite3_column_text(stmt, i);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, i)))
              : std::string();
}

// Reverses ToString; text other than the two tested here reads as Start.
ProgressionStatus StatusFrom(const std::string& text) {
  if (text == "Complete") return ProgressionStatus::Complete;
  if (text == "Fail") return ProgressionStatus::Fail;
  return ProgressionStatus::Start;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes at once. StoreRow binds a temporary string for the
// status, which is gone before the statement is stepped.
void Bind(sqlite3_stmt* stmt, int i, const std::string& text) {
  sqlite3_bind_text(stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
}  // namespace

AnalyticsOutbox::AnalyticsOutbox(Log& log, const std::string& path, WriteStep step)
    : log_(log), path_(path), step_(std::move(step)) {
  if (Open(path) && step_) step_("opened");
}

const SqliteFile::Schema& AnalyticsOutbox::Schema() { return kSchema; }

AnalyticsOutbox::~AnalyticsOutbox() {
  if (db_) sqlite3_close_v2(db_);
}

// StoreRow and Acknowledge can get here with a prepared statement still open. sqlite3_close_v2
// allows that and frees the connection once the statement is finalized. Nothing reopens the file
// afterwards.
void AnalyticsOutbox::Fail(const std::string& what) {
  log_.Error("analytics outbox: " + what + " (" + path_ + "); events are kept in memory only for this run");
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// The message is copied before Fail closes the connection it may belong to. When this returns
// false, db_ is already null and must not be used again.
bool AnalyticsOutbox::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  std::string message = error ? error : sqlite3_errmsg(db_);
  sqlite3_free(error);
  Fail(message);
  return false;
}

bool AnalyticsOutbox::Open(const std::string& path) {
  if (path == ":memory:") {
    if (sqlite3_open(path.c_str(), &db_) == SQLITE_OK && Exec(kCreate)) return true;
    Fail("cannot make a queue in memory");
    return false;
  }
  // Opened as the settings store opens its file: read-only until proven ours, and never
  // through a link, so another program's database is never changed.
  SqliteFile::Options options;
  options.busyMs = kBusyTimeoutMs;
  options.followLinks = false;
  SqliteFile::Failure failure;
  int64_t stored = 0;
  const auto read = [&stored](sqlite3* db, SqliteFile::Failure& f) { return ReadLastSeq(db, stored, f); };
  // The numbering is read as part of the proof, so a file with unusable event numbers is refused
  // before it is opened for writing.
  if (SqliteFile::ProveOurs(path, kSchema, options, read, failure))
    db_ = SqliteFile::OpenForWriting(path, kCreate, options, failure);
  if (!db_) {
    Fail(failure.what);
    return false;
  }
  lastSeq_ = stored;
  return true;
}

// Takes the larger of the highest seq in the table and the one AUTOINCREMENT remembers, because
// acknowledged rows are gone: once events 1 to 7 are all deleted the row reads "7|0", and the next
// event is 8. The second value is 0 unless a stored seq is negative.
bool AnalyticsOutbox::ReadLastSeq(sqlite3* db, int64_t& last, SqliteFile::Failure& failure) {
  std::vector<std::string> rows;
  const int rc =
      SqliteFile::Rows(db,
                       "SELECT max(ifnull((SELECT max(seq) FROM events), 0), ifnull((SELECT seq FROM sqlite_sequence "
                       "WHERE name = 'events'), 0)), min(ifnull((SELECT min(seq) FROM events), 0), 0)",
                       rows);
  if (rc != SQLITE_OK || rows.size() != 1) {
    failure = {"cannot read: " + SqliteFile::Message(db), rc};
    return false;
  }
  const size_t bar = rows[0].find('|');
  const std::string top = rows[0].substr(0, bar), bottom = rows[0].substr(bar + 1);
  // Compared as text first: a stored number may be anything up to 2^63 - 1, and no
  // arithmetic may run on it until it is known to be in range.
  int64_t value = 0;
  if (!ParseSeq(top, value) || bottom != "0") {
    failure = {"holds event numbers (" + top + ", " + bottom + ") outside 0 to " + std::to_string(kMaxSeq) +
                   "; it is left as it is",
               SQLITE_CORRUPT};
    return false;
  }
  last = value;
  return true;
}

// Length is tested before value: kMaxSeq has 16 digits, so longer text is refused, and digit
// strings of equal length compare as text in number order. "9007199254740993" is refused, being
// one above the limit. That keeps stoll from overflowing; out is untouched on false.
bool AnalyticsOutbox::ParseSeq(const std::string& text, int64_t& out) {
  const std::string max = std::to_string(kMaxSeq);
  if (text.empty() || text.size() > max.size() || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  if (text.size() == max.size() && text > max) return false;
  out = std::stoll(text);
  return true;
}

// Only raises the counter: with lastSeq_ at 5, a seq of 9 makes the next event 10, while 3 changes
// nothing.
void AnalyticsOutbox::ContinueAfter(int64_t seq) {
  std::lock_guard<std::mutex> guard(lock_);
  if (seq > lastSeq_ && seq <= kMaxSeq) lastSeq_ = seq;
}

// Insert and trim commit or roll back together. BEGIN IMMEDIATE takes the write lock up front, so
// a competing writer is met here and not midway. On false, Fail has already run and Append keeps
// the event in memory.
bool AnalyticsOutbox::StoreRow(const OutboxEvent& event) {
  if (!Exec("BEGIN IMMEDIATE")) return false;
  Statement insert;
  bool ok = sqlite3_prepare_v2(db_,
                               "INSERT INTO events(seq, status, field1, field2, field3, version, shared) "
                               "VALUES(?, ?, ?, ?, ?, ?, ?)",
                               -1, &insert.stmt, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_bind_int64(insert.stmt, 1, event.seq);
    Bind(insert.stmt, 2, ToString(event.status));
    Bind(insert.stmt, 3, event.field1);
    Bind(insert.stmt, 4, event.field2);
    Bind(insert.stmt, 5, event.field3);
    Bind(insert.stmt, 6, event.version);
    sqlite3_bind_int(insert.stmt, 7, event.shared ? 1 : 0);
    ok = sqlite3_step(insert.stmt) == SQLITE_DONE;
  }
  if (ok && !event.shared) {
    // The local record keeps its newest events only; shared ones wait for the collector.
    Statement trim;
    ok = sqlite3_prepare_v2(db_, "DELETE FROM events WHERE shared = 0 AND seq <= ?", -1, &trim.stmt, nullptr) ==
         SQLITE_OK;
    if (ok) {
      // For event 1500 the bound is 500, so local events 501 to 1500 stay. Event 900 gives -100,
      // which matches nothing.
      sqlite3_bind_int64(trim.stmt, 1, event.seq - kLocalKeep);
      ok = sqlite3_step(trim.stmt) == SQLITE_DONE;
    }
  }
  if (!ok) {
    // Read before the ROLLBACK, which would replace the message.
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Fail("cannot write: " + message);
    return false;
  }
  if (!Exec("COMMIT")) return false;
  // Append still holds lock_ here, so a step that calls a locking method of this outbox would
  // deadlock.
  if (step_) step_("event stored");
  return true;
}

int64_t AnalyticsOutbox::Append(OutboxEvent event) {
  std::lock_guard<std::mutex> guard(lock_);
  if (lastSeq_ < kMaxSeq) ++lastSeq_;  // past it only by a file no longer read: never wraps
  event.seq = lastSeq_;
  if (db_ && StoreRow(event)) return event.seq;
  memory_.push_back(event);
  // The same window as the trim in StoreRow, applied to the events in memory.
  const int64_t oldestLocal = event.seq - kLocalKeep;
  std::erase_if(memory_, [&](const OutboxEvent& e) { return !e.shared && e.seq <= oldestLocal; });
  return event.seq;
}

std::vector<OutboxEvent> AnalyticsOutbox::Pending(size_t limit) const {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<OutboxEvent> out;
  // An event reaches memory_ only when db_ is null, so with an open file the events come from the
  // query below. Rows left in a file that failed are not returned in this run.
  for (const OutboxEvent& e : memory_)
    if (e.shared && out.size() < limit) out.push_back(e);
  if (!db_ || out.size() >= limit) return out;
  Statement s;
  if (sqlite3_prepare_v2(db_,
                         "SELECT seq, status, field1, field2, field3, version FROM events WHERE shared = 1 "
                         "ORDER BY seq LIMIT ?",
                         -1, &s.stmt, nullptr) != SQLITE_OK)
    return out;
  sqlite3_bind_int64(s.stmt, 1, static_cast<int64_t>(limit - out.size()));
  std::vector<OutboxEvent> stored;
  while (sqlite3_step(s.stmt) == SQLITE_ROW) {
    OutboxEvent e;
    e.seq = sqlite3_column_int64(s.stmt, 0);
    e.status = StatusFrom(Column(s.stmt, 1));
    e.field1 = Column(s.stmt, 2);
    e.field2 = Column(s.stmt, 3);
    e.field3 = Column(s.stmt, 4);
    e.version = Column(s.stmt, 5);
    e.shared = true;
    stored.push_back(std::move(e));
  }
  // Rows on file are older than any kept in memory after a failure.
  stored.insert(stored.end(), out.begin(), out.end());
  stored.resize(std::min(stored.size(), limit));
  return stored;
}

size_t AnalyticsOutbox::PendingCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  size_t n = static_cast<size_t>(std::count_if(memory_.begin(), memory_.end(), [](auto& e) { return e.shared; }));
  if (!db_) return n;
  Statement s;
  // A query that cannot run adds nothing to the count, and unlike a failed write it does not give
  // up the file.
  if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM events WHERE shared = 1", -1, &s.stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(s.stmt) == SQLITE_ROW)
    n += static_cast<size_t>(sqlite3_column_int64(s.stmt, 0));
  return n;
}

void AnalyticsOutbox::Acknowledge(const std::vector<int64_t>& seqs) {
  std::lock_guard<std::mutex> guard(lock_);
  std::erase_if(memory_,
                [&](const OutboxEvent& e) { return std::find(seqs.begin(), seqs.end(), e.seq) != seqs.end(); });
  if (!db_ || seqs.empty() || !Exec("BEGIN IMMEDIATE")) return;
  Statement s;
  bool ok = sqlite3_prepare_v2(db_, "DELETE FROM events WHERE seq = ?", -1, &s.stmt, nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < seqs.size(); ++i) {
    sqlite3_bind_int64(s.stmt, 1, seqs[i]);
    ok = sqlite3_step(s.stmt) == SQLITE_DONE;
    // A stepped statement must be reset before it accepts the binding for the next number.
    sqlite3_reset(s.stmt);
  }
  // Rolling back keeps the whole batch on file, including rows deleted before the failure.
  if (!ok) {
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Fail("cannot write: " + message);
    return;
  }
  if (Exec("COMMIT") && step_) step_("events acknowledged");
}

}  // namespace engine
