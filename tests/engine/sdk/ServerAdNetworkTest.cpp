/*
 * Plays ads end to end against a local development server, from the ad decision to the last
 * listener call. The fixture tests build a network on the scene's HttpClient, create ads whose
 * listeners append to `events`, load them, and then wait for a number of events in RunUntil. Two
 * kinds of time are at work: answers need real time to arrive, while ad lengths run on `clock`,
 * which moves only when a test advances it. A show needs a finished load first, because showing
 * with nothing loaded is itself reported as a failure. The countdown test stands apart and needs
 * no server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/sdk/ServerAdNetwork.h"
#include "tests/support/LocalServer.h"

using namespace engine;
using testing_support::LocalServer;
using testing_support::TempDir;

namespace {

// The network against the development server, with every event written down.
class ServerAds : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server.started());
    http.Configure(server.ClientSettings());
  }
  // The network works on the fixture's HttpClient and log, so RunUntil must deliver through that
  // same client for answers to reach it.
  std::unique_ptr<ServerAdNetwork> Network(std::string servicesUrl) {
    ServerAdNetwork::Config config;
    config.servicesUrl = std::move(servicesUrl);
    config.cacheDir = cache.str();
    return std::make_unique<ServerAdNetwork>(http, scene.log, config);
  }
  // The callbacks capture the fixture and share one journal, so with two ads alive the entries do
  // not tell which ad wrote them.
  AdListener Listener() {
    return {.loaded = [this] { events.push_back("loaded"); },
            .failedToLoad = [this](const std::string& m) { events.push_back("failed to load: " + m); },
            .opening = [this] { events.push_back("opening"); },
            .closed = [this] { events.push_back("closed"); },
            .leavingApplication = {},
            .earnedReward = [this] { events.push_back("reward"); },
            .failedToShow = [this](const std::string& m) { events.push_back("failed to show: " + m); }};
  }
  // Delivers answers and pumps the network's clock until `count` events arrived.
  void RunUntil(ServerAdNetwork& network, size_t count, double stepSeconds = 0.1) {
    // The deadline is in real time, because the answers come from a real server. The network's
    // clock is separate: each round adds `stepSeconds` to it, however short the round was.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (events.size() < count && std::chrono::steady_clock::now() < deadline) {
      http.Deliver();
      network.Pump(clock += stepSeconds);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(events.size(), count);
  }

  LocalServer server;
  TempDir cache{"ads"};
  Scene scene;
  // Bound to the client the scene holds, so `scene` has to be declared above it.
  HttpClient& http = scene.System<HttpClient>();
  std::vector<std::string> events;
  double clock = 0;
};

TEST_F(ServerAds, ARewardedAdLoadsItsClipShowsForTheRewardSecondsAndPays) {
  auto network = Network(server->address());
  auto rewarded = network->CreateRewarded("unit", Listener());
  rewarded->Load({});
  RunUntil(*network, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
  ASSERT_TRUE(rewarded->IsLoaded());
  EXPECT_GT(std::filesystem::file_size(cache.path() / "ad-rewarded.webm"), 1000u) << "the clip is in the cache";

  rewarded->Show();
  EXPECT_EQ(events.size(), 1u) << "nothing is raised inside Show";
  // The opening is raised from a later pump, not from Show, so the listener never runs inside the
  // caller's own call.
  RunUntil(*network, 2);
  EXPECT_EQ(events.back(), "opening");
  EXPECT_TRUE(network->presentation().active);
  EXPECT_FALSE(rewarded->IsLoaded()) << "one show per load";
  // One jump of 4 s stays short of the five reward seconds, so neither the reward nor the close
  // may arrive yet. The 0.5 s steps below then carry the clock past the end.
  clock += 4.0;
  network->Pump(clock);
  EXPECT_EQ(events.size(), 2u) << "five reward seconds have not passed";
  RunUntil(*network, 4, 0.5);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
  EXPECT_EQ(server->adRequests(), (std::vector<std::string>{"rewarded"}));
}

TEST_F(ServerAds, InterstitialsCloseWithoutARewardAndBannersShowTheirPicture) {
  auto network = Network(server->address());
  auto interstitial = network->CreateInterstitial("unit", Listener());
  auto banner = network->CreateBanner("unit", AdSize::StandardBanner(), AdPosition::Bottom, Listener());
  interstitial->Load({});
  banner->Load({});
  // The two loads may finish in either order. Both write the same word, so waiting for two entries
  // is enough and the comparison below does not depend on the order.
  RunUntil(*network, 2);
  banner->Show();
  EXPECT_TRUE(network->banner().visible);
  EXPECT_TRUE(std::filesystem::exists(network->banner().creativePath));
  interstitial->Show();
  RunUntil(*network, 4, 0.5);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "loaded", "opening", "closed"}));
  // The one loaded ad was used up by the first show, so a second show without a new load has to
  // fail with this reason.
  interstitial->Show();
  RunUntil(*network, 5);
  EXPECT_EQ(events.back(), "failed to show: No ad is loaded");
}

TEST_F(ServerAds, AnyFailureIsAFailedLoadWithTheReason) {
  struct Case {
    const char* name;
    std::string decision;  // empty: the server's own
    bool serverDown;
    const char* reason;
  } cases[] = {
      {"refused", "", true, "ad decision: "},
      {"not JSON", "<html>", false, "ad decision: not a JSON object"},
      {"plain http creative", R"({"imageURL": "http://127.0.0.1/x.png"})", false, "no https creative"},
      {"no creative", R"({"clickURL": "https://a.example"})", false, "no https creative"},
      {"missing creative", R"({"imageURL": ")" + server.url("/media/none.png") + R"("})", false,
       "ad creative: HTTP 404"},
  };
  // Nothing listens on this port, so the connection itself fails. That row checks only the "ad
  // decision: " prefix and leaves the rest of the message open.
  const std::string down = "https://127.0.0.1:" + std::to_string(testing_support::ClosedPort());
  for (const Case& c : cases) {
    events.clear();
    // Set anew for each case, so the decision of the row before cannot leak into this one.
    server->SetAdDecision(c.decision);
    auto network = Network(c.serverDown ? down : server->address());
    auto ad = network->CreateInterstitial("unit", Listener());
    ad->Load({});
    RunUntil(*network, 1);
    // RunUntil promises at least one event; this makes sure the failure is reported exactly once.
    ASSERT_EQ(events.size(), 1u) << c.name;
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this prefix.
    EXPECT_EQ(events[0].rfind("failed to load: ", 0), 0u) << c.name << ": " << events[0];
    EXPECT_NE(events[0].find(c.reason), std::string::npos) << c.name << ": " << events[0];
    EXPECT_FALSE(ad->IsLoaded()) << c.name;
  }
}

// The server does not decide alone how long the player is held in a rewarded ad: a
// length past 60 s, negative or not finite is refused with a log line when the ad is to be
// shown, as a failed show (no reward, nothing opened); 0 to 60 s plays. A number past
// what a double holds makes the decision unreadable: a failed load.
TEST_F(ServerAds, ARewardedAdOfMoreThanAMinuteOrOfNoRealLengthFailsToShow) {
  struct Case {
    // Kept as text because 1e400 fits in no double: it has to reach the network's parser exactly
    // as written.
    const char* seconds;  // as the server writes it
    bool shown;
    bool loads = true;
  } cases[] = {{"1000000000", false}, {"3e9", false}, {"1.7e308", false}, {"-5", false},
               {"60.5", false},       {"60", true},   {"0", true},        {"1e400", false, false}};
  scene.log.StartCapture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    events.clear();
    // For the 60.5 row the decision ends in `"rewardSeconds": 60.5}`, a bare JSON number without
    // quotes.
    server->SetAdDecision(R"({"videoURL": ")" + server.url("/media/play.webm") + R"(", "rewardSeconds": )" + c.seconds +
                          "}");
    auto network = Network(server->address());
    auto ad = network->CreateRewarded("unit", Listener());
    ad->Load({});
    RunUntil(*network, 1);
    if (!c.loads) {
      EXPECT_EQ(events[0].rfind("failed to load: ", 0), 0u) << events[0];
      continue;
    }
    ASSERT_EQ(events, (std::vector<std::string>{"loaded"}));
    // Counted just before Show, so that the check below proves the refusal adds exactly one line,
    // whatever loading has logged.
    const size_t lines = scene.log.captured().size();
    ad->Show();
    RunUntil(*network, 2);
    if (c.shown) {
      EXPECT_EQ(events[1], "opening");
      EXPECT_LE(network->presentation().remaining, ServerAdNetwork::MAX_REWARD_SECONDS);
      // Steps of 1 s bring the 60 s ad to its end in about sixty rounds of 2 ms sleep, far inside
      // RunUntil's real deadline of 10 s.
      RunUntil(*network, 4, 1.0);
      EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    } else {
      EXPECT_EQ(events.back().rfind("failed to show: a rewarded ad of ", 0), 0u) << events.back();
      EXPECT_FALSE(network->presentation().active);
      EXPECT_FALSE(ad->IsLoaded()) << "that decision is spent";
      ASSERT_EQ(scene.log.captured().size(), lines + 1);
      EXPECT_NE(scene.log.captured().back().find("is refused"), std::string::npos);
    }
  }
}

// The countdown's whole seconds, from any length an ad claims.
TEST(AdCountdown, RoundsUpAndNeverOverflows) {
  // Converting a NaN or a double beyond int's range to int is undefined in C++, so those inputs
  // need a fixed answer. 1e9 still fits below 2147483647 and comes back whole, while 3e9 and
  // infinity stop at that maximum.
  const struct {
    double remaining;
    int seconds;
  } cases[] = {{0, 0},
               {-3, 0},
               {0.2, 1},
               {59.01, 60},
               {1e9, 1000000000},
               {3e9, std::numeric_limits<int>::max()},
               {INFINITY, std::numeric_limits<int>::max()},
               {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(CountdownSeconds(c.remaining), c.seconds) << c.remaining;
}

TEST_F(ServerAds, ADroppedAdHearsNothingMore) {
  auto network = Network(server->address());
  auto ad = network->CreateRewarded("unit", Listener());
  ad->Load({});
  // Dropped before anything was delivered, so the load is still under way when its ad goes.
  ad.reset();
  // There is no event to wait for, so the loop runs a fixed number of rounds: at least 0.2 s of
  // real time for an answer to arrive, and 10 s on the network's clock.
  for (int i = 0; i < 100; ++i) {
    http.Deliver();
    network->Pump(clock += 0.1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(events.empty());
}

}  // namespace
