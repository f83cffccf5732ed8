/*
 * Runs the analytics uploader against a local server and checks what it sends, when it sends and
 * how it waits after failures. SetUp fills an in-memory outbox; each test then configures the
 * uploader and runs frames until a condition is met. The uploader takes events from the outbox and
 * they stay pending until the server has acknowledged them. Waits are measured in frame time, so
 * long ones pass quickly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sdk/AnalyticsOutbox.h"
#include "engine/sdk/AnalyticsUploader.h"
#include "tests/support/LocalServer.h"

using namespace engine;
using testing_support::LocalServer;

namespace {

class Upload : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server.started());
    scene.System<HttpClient>().Configure(server.ClientSettings());
    scene.log.SetSink([](auto, auto) {});
    for (int i = 0; i < 120; ++i)
      outbox.Append({0, ProgressionStatus::Complete, "0.1.0", std::to_string(i), "100", "0.1.0", true});
    // The last field is the sharing flag. With false the event never counts as pending, hence 120
    // below and not 121.
    outbox.Append({0, ProgressionStatus::Fail, "0.1.0", "private", "0", "0.1.0", false});  // not agreed to
  }
  void Configure(std::string url, bool allowed, double maxBackoff = 300) {
    AnalyticsUploader::Config config;
    config.servicesUrl = std::move(url);
    config.maxBackoff = maxBackoff;
    // Consent is given as a function that the uploader can ask, not as a fixed value.
    uploader.Configure(&outbox, config, [this, allowed] { return allowed; });
  }
  // Runs frames (real sleeps between them, for the transfers) while `more` holds.
  template <class Fn>
  void RunWhile(Fn more, int maxFrames = 5000) {
    // The limit ends a run whose condition never comes true. Each frame advances the scene by a
    // third of a second but takes about a millisecond.
    for (int i = 0; i < maxFrames && more(); ++i) {
      loop.Frame(1.0f / 3);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  LocalServer server;
  Scene scene;
  FrameLoop loop{scene};
  AnalyticsOutbox outbox{scene.log, ":memory:"};
  AnalyticsUploader& uploader = scene.System<AnalyticsUploader>();
};

TEST_F(Upload, SharedEventsGoInBatchesAndLeaveOnlyOnceAcknowledged) {
  Configure(server->address(), true);
  RunWhile([&] { return outbox.PendingCount() > 0 || uploader.inFlight(); });
  EXPECT_EQ(outbox.PendingCount(), 0u);
  // Two full batches of 50 and a last one of 20.
  EXPECT_EQ(uploader.batchesSent(), 3) << "120 events, 50 a batch";
  const std::vector<std::string> received = server->analyticsEvents();
  ASSERT_EQ(received.size(), 120u);
  const nlohmann::json first = nlohmann::json::parse(received.front());
  EXPECT_EQ(first["id"], 1);
  EXPECT_EQ(first["status"], "Complete");
  EXPECT_EQ(first["field2"], "0");
  for (const std::string& e : received) EXPECT_EQ(e.find("private"), std::string::npos);
}

TEST_F(Upload, NothingIsSentWithoutConsent) {
  Configure(server->address(), false);
  int frames = 0;
  // Runs 199 frames, about 66 seconds of scene time, which leaves ample time for a batch to go
  // out.
  RunWhile([&] { return ++frames < 200; });
  EXPECT_EQ(uploader.batchesSent(), 0);
  EXPECT_TRUE(server->analyticsEvents().empty());
  EXPECT_EQ(outbox.PendingCount(), 120u);
}

TEST_F(Upload, AFailingCollectorKeepsTheEventsAndBacksOffUpToTheCap) {
  Configure("https://127.0.0.1:" + std::to_string(testing_support::ClosedPort()), true, 8);
  std::vector<double> waits;
  RunWhile([&] {
    // Notes the wait once for each new failure: after the second one, failures() is 2 and waits
    // holds 1 entry.
    if (!uploader.inFlight() && uploader.failures() > static_cast<int>(waits.size()))
      waits.push_back(uploader.backoff());
    return waits.size() < 5;
  });
  // The wait doubles from 2 until it reaches the cap of 8 given above, then stays there.
  EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 8, 8}));
  EXPECT_EQ(outbox.PendingCount(), 120u);
}

}  // namespace
