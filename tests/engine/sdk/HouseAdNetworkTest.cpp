/*
 * Drives the house ad network by a simulated clock and checks the events and the state that it
 * shows for rewarded, interstitial and banner ads. A test creates an ad with a listener, loads it,
 * and advances the clock frame by frame through Pump. The listener counts what it hears, by
 * default on the network's own thread, so the counters are atomic. Faults such as no fill or an
 * early close are chosen in the configuration.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/sdk/HouseAdNetwork.h"

using namespace engine;

namespace {

// Records what a listener heard, and on which thread.
struct Heard {
  std::atomic<int> loaded{0}, failedToLoad{0}, opening{0}, closed{0}, earned{0}, failedToShow{0};
  // Starts true and is cleared by the first event heard on the main thread, so it says something
  // only once an event has come.
  std::atomic<bool> offMainThread{true};
  // The thread that creates the object, here the one running the test.
  std::thread::id main = std::this_thread::get_id();

  void Count(std::atomic<int>& n) {
    if (std::this_thread::get_id() == main) offMainThread = false;
    ++n;
  }
  AdListener Listener() {
    // The callbacks refer to the counters of this object, so it has to outlive any ad that can
    // still call them.
    auto note = [this](std::atomic<int>& n) { return [this, &n] { Count(n); }; };
    AdListener l;
    l.loaded = note(loaded);
    l.failedToLoad = [this](const std::string&) { Count(failedToLoad); };
    l.opening = note(opening);
    l.closed = note(closed);
    l.earnedReward = note(earned);
    l.failedToShow = [this](const std::string&) { Count(failedToShow); };
    return l;
  }
};

class HouseNetwork : public ::testing::Test {
protected:
  // Runs the network's clock on by `seconds`, a frame of 1/30 s at a time.
  void Advance(double seconds) {
    // The clock moves before each Pump. The small margin keeps rounding errors from adding a
    // frame, so Advance(1) pumps 30 times.
    for (double end = now + seconds; now < end - 1e-9;) network->Pump(now += 1.0 / 30);
  }
  // The clock is not reset, so the new network starts at whatever time the test has reached.
  void Make(HouseAdNetwork::Config config) { network = std::make_unique<HouseAdNetwork>(config); }

  double now = 0;
  std::unique_ptr<HouseAdNetwork> network = std::make_unique<HouseAdNetwork>();
  Heard heard;
};

TEST_F(HouseNetwork, ARewardedAdLoadsAfterTheDelayAndEarnsOnlyAfterItsCountdown) {
  auto ad = network->CreateRewarded("unit", heard.Listener());
  ad->Load(AdRequest{});
  // The load delay lies between this 0.4 s and the 0.6 s reached by the next call.
  Advance(0.4);
  EXPECT_FALSE(ad->IsLoaded());
  Advance(0.2);
  ASSERT_TRUE(ad->IsLoaded());
  EXPECT_EQ(heard.loaded, 1);

  ad->Show();
  EXPECT_FALSE(ad->IsLoaded()) << "an ad is shown once";
  Advance(1.0);
  EXPECT_EQ(heard.opening, 1);
  ASSERT_TRUE(network->presentation().active);
  EXPECT_FALSE(network->presentation().closable());
  // One second of the five-second countdown has passed.
  EXPECT_NEAR(network->presentation().remaining, 4.0, 0.05);
  Advance(4.1);
  EXPECT_TRUE(network->presentation().closable());
  network->Close();
  EXPECT_FALSE(network->presentation().active);
  // The events that follow Close are checked after one more frame, which gives the network a Pump
  // to deliver them.
  Advance(1.0 / 30);
  EXPECT_EQ(heard.earned, 1);
  EXPECT_EQ(heard.closed, 1);
  EXPECT_TRUE(heard.offMainThread) << "events come from the network's own thread";
}

TEST_F(HouseNetwork, EveryInjectedFaultTakesItsEventPath) {
  // The first fields set up the fault, the counts after them are the events expected. For no fill
  // that is one failed load and one failed show, and nothing else.
  struct Case {
    const char* name;
    double fillRate;
    bool failToShow, closeBeforeReward, closeEarlyByHand;
    int loaded, failedToLoad, failedToShow, earned, closed;
  };
  const Case cases[] = {
      {"no fill", 0.0, false, false, false, 0, 1, 1, 0, 0},
      {"fail to show", 1.0, true, false, false, 1, 0, 1, 0, 0},
      {"closes itself before the reward", 1.0, false, true, false, 1, 0, 0, 0, 1},
      {"closed by hand before the reward", 1.0, false, false, true, 1, 0, 0, 0, 1},
      {"watched to the end", 1.0, false, false, false, 1, 0, 0, 1, 1},
  };
  // Without a thread of its own (a platform without threads) the same events come, raised on the main thread.
  for (const bool ownThread : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (ownThread ? "" : ", no thread"));
      HouseAdNetwork::Config config;
      config.fillRate = c.fillRate;
      config.failToShow = c.failToShow;
      config.closeBeforeReward = c.closeBeforeReward;
      config.ownThread = ownThread;
      Make(config);
      // Declared before the ad so that it is destroyed after it; the listener points into it.
      Heard h;
      auto ad = network->CreateRewarded("unit", h.Listener());
      ad->Load(AdRequest{});
      Advance(1);
      // Called even if nothing was loaded, which is what brings failedToShow in the no fill case.
      ad->Show();
      // Two seconds is short of the five-second countdown, six is past it.
      Advance(c.closeEarlyByHand ? 2 : 6);
      // Also called when no ad is on screen or it has already closed itself; the counts show that
      // this adds no second closed event.
      network->Close();
      Advance(0.1);
      EXPECT_EQ(h.loaded, c.loaded);
      EXPECT_EQ(h.failedToLoad, c.failedToLoad);
      EXPECT_EQ(h.failedToShow, c.failedToShow);
      EXPECT_EQ(h.earned, c.earned);
      EXPECT_EQ(h.closed, c.closed);
      // Each case raises at least one event, so the flag has really been tested.
      EXPECT_EQ(h.offMainThread, ownThread);
    }
}

TEST_F(HouseNetwork, TheInterstitialCapHidesAFreshAdUntilEnoughTimeHasPassed) {
  for (double cap : {90.0, 0.0}) {
    SCOPED_TRACE(cap);
    HouseAdNetwork::Config config;
    config.interstitialCap = cap;
    Make(config);
    auto first = network->CreateInterstitial("unit", heard.Listener());
    first->Load(AdRequest{});
    Advance(1);
    ASSERT_TRUE(first->IsLoaded()) << "the first one is never held back";
    first->Show();
    Advance(4);
    network->Close();
    auto second = network->CreateInterstitial("unit", heard.Listener());
    second->Load(AdRequest{});
    Advance(1);
    // The load delay has passed in both runs, so with the cap at 90 only the cap can hold the ad
    // back.
    EXPECT_EQ(second->IsLoaded(), cap == 0);
    // Together with the seconds before, this is past the cap whether it counts from the showing or
    // from the closing.
    Advance(90);
    EXPECT_TRUE(second->IsLoaded());
  }
}

TEST_F(HouseNetwork, ADestroyedAdHearsNothingMoreAndTheBannerShowsOnlyOnceLoaded) {
  auto ad = network->CreateInterstitial("unit", heard.Listener());
  ad->Load(AdRequest{});
  // Destroyed before the load delay is over, so the pending load must not reach the listener.
  ad.reset();
  Advance(1);
  EXPECT_EQ(heard.loaded, 0);

  auto banner = network->CreateBanner("unit", AdSize::StandardBanner(), AdPosition::Bottom, heard.Listener());
  // Asked for too early, the showing is remembered: the banner appears once it has loaded, without
  // a second Show.
  banner->Show();
  EXPECT_FALSE(network->banner().visible);
  banner->Load(AdRequest{false});
  Advance(1);
  EXPECT_TRUE(network->banner().visible);
  EXPECT_FALSE(network->lastRequestNonPersonalised());
  banner->Hide();
  EXPECT_FALSE(network->banner().visible);
  EXPECT_EQ(network->banner().size.width, 320);
}

TEST_F(HouseNetwork, ASeedReplaysTheSameFills) {
  auto fills = [&](uint64_t seed) {
    HouseAdNetwork::Config config;
    config.fillRate = 0.5;
    config.seed = seed;
    // A new network starts the random sequence again from the seed; without it the second run
    // would continue the first.
    Make(config);
    std::vector<bool> out;
    for (int i = 0; i < 16; ++i) {
      Heard h;
      auto ad = network->CreateRewarded("unit", h.Listener());
      ad->Load(AdRequest{});
      // Just longer than the load delay, so each ad has either loaded or failed by the time it is
      // asked.
      Advance(0.6);
      out.push_back(ad->IsLoaded());
    }
    return out;
  };
  EXPECT_EQ(fills(7), fills(7));
}

}  // namespace
