/*
 * Checks that the analytics outbox keeps events until they are acknowledged, never gives a number
 * twice, and never writes to a file that it does not recognise as its own. Each test works in a
 * fresh temporary folder with the log captured. The first tests use the outbox directly, and later
 * ones put files made with plain SQLite in its place and compare them byte for byte. The sink
 * tests add the JSON lines log, from which numbering goes on when the outbox is lost or refused.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/Log.h"
#include "engine/sdk/AnalyticsOutbox.h"
#include "engine/sdk/OutboxAnalytics.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Outbox : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("bulwark-outbox-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same name may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "analytics.sqlite3").string();
    log.StartCapture();
    log.SetSink([](auto, auto) {});
  }
  void TearDown() override { fs::remove_all(dir); }

  static OutboxEvent Event(const char* stage, bool shared = true) {
    // The leading 0 is a placeholder, since Append gives the number. The stage ends up in field2
    // and 42.5 in field3.
    return {0, ProgressionStatus::Fail, "0.1.0", stage, "42.5", "0.1.0", shared};
  }

  // Runs `sql` on a database at `at`, as another program would.
  static void Make(const fs::path& at, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(at.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it has to free it; on success it is null, which
    // sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
  }
  static std::string Bytes(const fs::path& at) {
    std::stringstream text;
    text << std::ifstream(at, std::ios::binary).rdbuf();
    return text.str();
  }

  fs::path dir;
  std::string path;
  Log log;
};

// The table layout the outbox accepts as its own. AUTOINCREMENT makes SQLite keep the highest
// number used in sqlite_sequence, which some cases below alter.
const char* kOurs =
    "CREATE TABLE events(seq INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL, field1 TEXT NOT NULL, "
    "field2 TEXT NOT NULL, field3 TEXT NOT NULL, version TEXT NOT NULL, shared INTEGER NOT NULL);";

TEST_F(Outbox, EventsSurviveReopeningAndLeaveOnlyWhenAcknowledged) {
  {
    AnalyticsOutbox box(log, path);
    ASSERT_TRUE(box.persistent());
    EXPECT_EQ(box.Append(Event("00001")), 1);
    EXPECT_EQ(box.Append(Event("00002")), 2);
    EXPECT_EQ(box.Append(Event("00003")), 3);
    // Takes one out of the middle, so the reopened outbox must give 1 and 3 without renumbering
    // them.
    box.Acknowledge({2});
  }
  // The first outbox was closed at the end of its block, so these events are read back from the
  // file.
  AnalyticsOutbox box(log, path);
  const auto pending = box.Pending(10);
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].seq, 1);
  EXPECT_EQ(pending[1].seq, 3);
  EXPECT_EQ(pending[1].status, ProgressionStatus::Fail);
  EXPECT_EQ(pending[1].field2, "00003");
  EXPECT_EQ(pending[1].field3, "42.5");
  EXPECT_EQ(pending[1].version, "0.1.0");
  EXPECT_EQ(box.Pending(1).size(), 1u);
  // There is no event 99; acknowledging an unknown number does no harm to the others.
  box.Acknowledge({1, 3, 99});
  EXPECT_EQ(box.PendingCount(), 0u);
  // Numbers are never reused, even once the queue is empty.
  EXPECT_EQ(box.Append(Event("00004")), 4);
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(Outbox, LocalEventsAreNeverPendingAndOnlyTheNewestAreKept) {
  AnalyticsOutbox box(log, path);
  box.Append(Event("00001", false));
  box.Append(Event("00002", true));
  // Together with the first event this makes kLocalKeep + 1 local ones, one over the limit.
  // Trimming them must not touch the shared event, although it is older than nearly all of them.
  for (int i = 0; i < AnalyticsOutbox::kLocalKeep; ++i) box.Append(Event("00003", false));
  ASSERT_EQ(box.PendingCount(), 1u);
  EXPECT_EQ(box.Pending(10)[0].seq, 2);
}

TEST_F(Outbox, AFileThatIsNotADatabaseIsReportedOnceKeptInMemoryAndLeftAlone) {
  { std::ofstream(path) << "not a database"; }
  AnalyticsOutbox box(log, path);
  EXPECT_FALSE(box.persistent());
  EXPECT_EQ(box.Append(Event("00001")), 1);
  EXPECT_EQ(box.Append(Event("00002")), 2);
  EXPECT_EQ(box.PendingCount(), 2u);
  box.Acknowledge({1});
  ASSERT_EQ(box.Pending(10).size(), 1u);
  EXPECT_EQ(box.Pending(10)[0].seq, 2);
  // One line for the refused file, and none for the appends and the acknowledgement that followed.
  EXPECT_EQ(log.captured().size(), 1u);
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  EXPECT_EQ(text.str(), "not a database");
}

TEST_F(Outbox, TheAnalyticsSinkWritesOneJsonLinePerEventWithTheOutboxNumber) {
  const std::string jsonl = (dir / "analytics.jsonl").string();
  auto box = std::make_unique<AnalyticsOutbox>(log, path);
  // The sink takes ownership of the outbox, so this plain pointer is good only while the sink
  // lives.
  AnalyticsOutbox* outbox = box.get();
  // The last argument is the sharing state at the start; SetSharing changes it for the events
  // after it.
  OutboxAnalytics sink(log, std::move(box), jsonl, false);
  sink.AddProgressionEvent(ProgressionStatus::Start, "0.1.0", "00007", "");
  sink.SetSharing(true);
  sink.AddProgressionEvent(ProgressionStatus::Complete, "0.1.0", "00008", "65");
  EXPECT_EQ(outbox->PendingCount(), 1u) << "only the event recorded while sharing waits for the collector";

  // Read while the sink is still open, so each line must have reached the file as its event was
  // recorded.
  std::ifstream in(jsonl);
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["status"], "Start");
  // The same number as in the outbox, also for an event that is not shared.
  EXPECT_EQ(lines[0]["seq"], 1);
  EXPECT_EQ(lines[0]["field2"], "00007");
  EXPECT_EQ(lines[0]["shared"], false);
  EXPECT_EQ(lines[1]["status"], "Complete");
  EXPECT_EQ(lines[1]["seq"], 2);
  EXPECT_EQ(lines[1]["field3"], "65");
}

// A file that is not ours, or is ours but holds numbers no event has, is never written,
// byte for byte, also through a link; the events are numbered on in memory.
TEST_F(Outbox, FilesNotOursAreLeftByteForByteAndEventsGoOnInMemory) {
  const fs::path outside = dir / "elsewhere.sqlite3";
  struct Case {
    const char* name;
    std::string sql;  // made at the outbox's path, or at `outside` when linked
    bool linked = false;
  };
  // The largest number SQLite can hold as an integer; after it there is no next one to give.
  const std::string max = std::to_string(INT64_MAX);
  const Case cases[] = {
      {"another program's table",
       "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes VALUES(1, 'x');"},
      {"ours and one more table", std::string(kOurs) + "CREATE TABLE extra(x);"},
      {"a column changed", "CREATE TABLE events(seq INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT);"},
      {"ours, through a link", kOurs, true},
      {"another program's, through a link", "CREATE TABLE notes(id); INSERT INTO notes VALUES(1);", true},
      {"event number 2^63-1",
       std::string(kOurs) + "INSERT INTO events VALUES(" + max + ", 'Start', '', '', '', '', 1);"},
      {"sequence at 2^63-1", std::string(kOurs) +
                                 "INSERT INTO events VALUES(1, 'Start', '', '', '', '', 1);"
                                 "UPDATE sqlite_sequence SET seq = " +
                                 max + ";"},
      {"a negative event number", std::string(kOurs) + "INSERT INTO events VALUES(-5, 'Start', '', '', '', '', 1);"},
      {"a sequence that is text", std::string(kOurs) + "INSERT INTO events VALUES(1, 'Start', '', '', '', '', 1);"
                                                       "UPDATE sqlite_sequence SET seq = 'many';"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the folder between cases, including the link and the file it pointed to.
    for (const auto& file : fs::directory_iterator(dir)) fs::remove(file.path());
    Make(c.linked ? outside : fs::path(path), c.sql);
    if (c.linked) fs::create_symlink(outside, path);
    // The file that holds the bytes: for a linked case the target, not the link.
    const fs::path real = c.linked ? outside : fs::path(path);
    const std::string before = Bytes(real);
    // Counted because SQLite can create side files next to a database merely by opening it.
    const size_t filesBefore = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    const size_t linesBefore = log.captured().size();
    {
      // Lives in a block of its own, so the comparison below also covers anything written while it
      // closes.
      AnalyticsOutbox box(log, path);
      EXPECT_FALSE(box.persistent());
      EXPECT_EQ(box.Append(Event("00001")), 1);
      EXPECT_EQ(box.Append(Event("00002")), 2);
      EXPECT_EQ(box.PendingCount(), 2u);
    }
    // Each refusal is reported by exactly one line.
    EXPECT_EQ(log.captured().size(), linesBefore + 1);
    EXPECT_EQ(Bytes(real), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), filesBefore)
        << "a -wal or -shm was made";
  }
}

// Numbers are never reused for one data folder: with the outbox lost or refused, the
// analytics log says which were already used.
TEST_F(Outbox, NumbersGoOnFromTheLogWhenTheOutboxIsLostOrRefused) {
  const std::string jsonl = (dir / "analytics.jsonl").string();
  // Stands for one run of the program: it opens the outbox and the log, records the events and
  // closes both.
  const auto launch = [&](int events) {
    OutboxAnalytics sink(log, std::make_unique<AnalyticsOutbox>(log, path), jsonl, false);
    for (int i = 0; i < events; ++i) sink.AddProgressionEvent(ProgressionStatus::Start, "0.1.0", "00001", "");
  };
  launch(3);
  fs::remove(path);
  // The write-ahead file can hold events too, so it goes with the database. Removing a file that
  // is not there is no error.
  fs::remove(path + "-wal");
  // The new outbox is empty, but the log ends at 3, so these become 4 and 5.
  launch(2);
  { std::ofstream(path, std::ios::trunc) << "not a database"; }
  // The file is refused now and the events stay in memory, yet they are numbered 6 and 7 from the
  // log.
  launch(2);
  // A line cut short by a kill and a number out of range are passed over.
  { std::ofstream(jsonl, std::ios::app) << "{\"seq\": 99999999999999999999}\n{\"seq\": -4}\n{\"seq\": 40"; }
  // Gets 8, not 41. The cut line has no line end, so this event has to start on a line of its own
  // or it could not be read back.
  launch(1);

  std::ifstream in(jsonl);
  std::vector<int64_t> seqs;
  for (std::string line; std::getline(in, line);) {
    // With false as the last argument a broken line gives a discarded value instead of an
    // exception, and is_object() then skips it.
    const auto parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_object() && parsed.contains("status")) seqs.push_back(parsed["seq"].get<int64_t>());
  }
  EXPECT_EQ(seqs, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
