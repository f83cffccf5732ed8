/*
 * Tests the SQLite-backed queue that holds analytics events until a collector acknowledges them,
 * and the sink that feeds it. Append gives each event a number, Pending lists the shared ones in
 * order, and Acknowledge removes events by that number. Each test works in its own directory, so a
 * box can be closed and reopened on the same path, or started on a damaged file.
 */
#include <gtest/gtest.h>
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
    // The process id and test name keep tests that run at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("bulwark-outbox-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "analytics.sqlite3").string();
    // Captured lines can be counted by the tests, while the empty sink keeps them off the console.
    log.StartCapture();
    log.SetSink([](auto, auto) {});
  }
  void TearDown() override { fs::remove_all(dir); }

  static OutboxEvent Event(const char* stage, bool shared = true) {
    // The leading 0 is only a placeholder for the sequence number. Append assigns the real one and
    // returns it.
    return {0, ProgressionStatus::Fail, "0.1.0", stage, "42.5", "0.1.0", shared};
  }

  fs::path dir;
  std::string path;
  Log log;
};

TEST_F(Outbox, EventsSurviveReopeningAndLeaveOnlyWhenAcknowledged) {
  {
    AnalyticsOutbox box(log, path);
    ASSERT_TRUE(box.persistent());
    EXPECT_EQ(box.Append(Event("00001")), 1);
    EXPECT_EQ(box.Append(Event("00002")), 2);
    EXPECT_EQ(box.Append(Event("00003")), 3);
    // Acknowledging from the middle shows that events leave by number and not simply from the
    // front.
    box.Acknowledge({2});
  }
  // The first box went out of scope above, so everything found here was read back from the file.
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
  // Number 99 was never handed out, and acknowledging it does no harm.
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
  // Adds a full quota of local events after the shared one. Trimming must go by kind as well as
  // age, or number 2 would be dropped as one of the oldest.
  for (int i = 0; i < AnalyticsOutbox::kLocalKeep; ++i) box.Append(Event("00003", false));
  ASSERT_EQ(box.PendingCount(), 1u);
  EXPECT_EQ(box.Pending(10)[0].seq, 2);
}

TEST_F(Outbox, AFileThatIsNotADatabaseIsReportedOnceKeptInMemoryAndLeftAlone) {
  { std::ofstream(path) << "not a database"; }
  // Opening fails, so the box falls back to memory. Numbering, pending and acknowledging must work
  // as they do with a file.
  AnalyticsOutbox box(log, path);
  EXPECT_FALSE(box.persistent());
  EXPECT_EQ(box.Append(Event("00001")), 1);
  EXPECT_EQ(box.Append(Event("00002")), 2);
  EXPECT_EQ(box.PendingCount(), 2u);
  box.Acknowledge({1});
  ASSERT_EQ(box.Pending(10).size(), 1u);
  EXPECT_EQ(box.Pending(10)[0].seq, 2);
  // Several calls were made on the box, but the problem is logged a single time.
  EXPECT_EQ(log.captured().size(), 1u);
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  // The unreadable file keeps its contents, so whatever was in it is not lost.
  EXPECT_EQ(text.str(), "not a database");
}

TEST_F(Outbox, TheAnalyticsSinkWritesOneJsonLinePerEventWithTheOutboxNumber) {
  const std::string jsonl = (dir / "analytics.jsonl").string();
  auto box = std::make_unique<AnalyticsOutbox>(log, path);
  // Taken before the move below, because the sink owns the box from then on. The pointer is good
  // only while the sink lives.
  AnalyticsOutbox* outbox = box.get();
  // Sharing starts off, so the first event is recorded as local. SetSharing affects later events
  // and does not change that one.
  OutboxAnalytics sink(log, std::move(box), jsonl, false);
  sink.AddProgressionEvent(ProgressionStatus::Start, "0.1.0", "00007", "");
  sink.SetSharing(true);
  sink.AddProgressionEvent(ProgressionStatus::Complete, "0.1.0", "00008", "65");
  EXPECT_EQ(outbox->PendingCount(), 1u) << "only the event recorded while sharing waits for the collector";

  // The sink is still alive here, so each line must have reached the file by the time its event
  // call returned.
  std::ifstream in(jsonl);
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["status"], "Start");
  EXPECT_EQ(lines[0]["seq"], 1);
  EXPECT_EQ(lines[0]["field2"], "00007");
  EXPECT_EQ(lines[0]["shared"], false);
  EXPECT_EQ(lines[1]["status"], "Complete");
  EXPECT_EQ(lines[1]["seq"], 2);
  EXPECT_EQ(lines[1]["field3"], "65");
}

}  // namespace
