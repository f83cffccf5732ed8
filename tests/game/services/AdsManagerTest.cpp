/*
 * Runs the ads manager inside a booted game against the built-in ad network and checks when ads
 * show, which callbacks run, and how failed loads are retried. Tests change the network's
 * configuration, call the manager, and step frames at 30 per second so that loads, countdowns and
 * deferred callbacks can happen. The fixture starts with ads loaded, while the later tests cover
 * the time before consent, the retry delays on their own, and a network that fills nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/sdk/HouseAdNetwork.h"
#include "game/services/AdsManager.h"
#include "game/services/RetryBackoff.h"
#include "game/ui/HouseAdView.h"
#include "game/ui/UIConsent.h"
#include "game/ui/UIManager.h"
#include "tests/game/support/BootedGame.h"

namespace {

using Format = engine::HouseAdNetwork::Format;

// The real scene with the built-in network filling every load.
class AdsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.Boot());
    // Removes the pause between interstitials, so the manager's own counting alone decides which
    // request shows one. The frequency cap test sets its own value.
    game.house->config().interstitialCap = 0;
    game.LoadAds();
  }
  game::AdsManager& ads() { return *game.handles.adsManager; }
  engine::HouseAdNetwork& house() { return *game.house; }
  // Adding 0.5 rounds to the nearest frame: 5.1 s becomes 153 frames even if the product falls a
  // hair below 153.
  void RunSeconds(double s) { game.Frames(static_cast<int>(s * 30 + 0.5)); }
  // Closes the full-screen ad once its countdown has run.
  void WatchAndClose() {
    // The extra 0.1 s is three frames, enough to be past the end of the countdown when Close is
    // called.
    RunSeconds(house().presentation().remaining + 0.1);
    house().Close();
    game.Frame();
  }

  testing_support::BootedGame game;
};

TEST_F(AdsTest, TheInterstitialShowsOnEveryThirdRequestThatFindsOneLoaded) {
  std::vector<int> shownAt;
  for (int request = 1; request <= 6; ++request) {
    ASSERT_TRUE(ads().IsLoadedInterstitial()) << "request " << request;
    ads().ShowInterstitial();  // each lost game's result screen asks once
    if (house().presentation().active) {
      shownAt.push_back(request);
      WatchAndClose();
      RunSeconds(1);  // the next one loads
    }
  }
  EXPECT_EQ(shownAt, (std::vector<int>{3, 6}));
  EXPECT_EQ(ads().intCount, 6);
  EXPECT_EQ(ads().interstitialsShown, 2);

  // A request that finds none loaded is not counted.
  house().config().fillRate = 0;
  // With nothing being filled, this request leaves no interstitial loaded, so the show that
  // follows finds none and the count stays at 6.
  ads().RequestInterstitial();
  RunSeconds(1);
  ads().ShowInterstitial();
  EXPECT_EQ(ads().intCount, 6);
}

TEST_F(AdsTest, TheFrequencyCapKeepsARequestFromCountingUntilItHasPassed) {
  house().config().interstitialCap = 90;
  // The third call is the one that shows, leaving the count at 3 and starting the 90 s wait.
  for (int i = 0; i < 3; ++i) ads().ShowInterstitial();
  ASSERT_TRUE(house().presentation().active);
  WatchAndClose();
  RunSeconds(1);
  ads().ShowInterstitial();
  EXPECT_EQ(ads().intCount, 3) << "held back by the network: not counted";
  RunSeconds(90);
  ads().ShowInterstitial();
  EXPECT_EQ(ads().intCount, 4);
}

TEST_F(AdsTest, TheRewardedOutcomeRunsOnceInTheNextFrameAndANewAdIsRequested) {
  // The second pass relies on the first: its ad is the replacement requested when the first one
  // closed, loaded during the one-second run at the end of the pass.
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched to the end" : "closed early");
    int earned = 0, cancelled = 0;
    ASSERT_TRUE(ads().IsRewardedVideoReady());
    const int loads = house().loadCount();
    ads().ShowRewardedVideo([&] { ++earned; }, [&] { ++cancelled; });
    // 5.1 s is long enough to earn the reward and 1.0 s is not.
    RunSeconds(watched ? 5.1 : 1.0);
    house().Close();
    EXPECT_EQ(earned + cancelled, 0) << "never during the frame of the close";
    game.Frame();
    EXPECT_EQ(earned, watched ? 1 : 0);
    EXPECT_EQ(cancelled, watched ? 0 : 1);
    EXPECT_EQ(house().loadCount(), loads + 1) << "a new rewarded ad is on its way";
    RunSeconds(1);
    EXPECT_EQ(earned + cancelled, 1) << "exactly once";
    // Both flags must be down again, so that the outcome of this ad cannot carry over to the next.
    EXPECT_FALSE(ads().claimRewarded);
    EXPECT_FALSE(ads().closeRewarded);
  }
  EXPECT_EQ(ads().rewardsEarned, 1);
}

TEST_F(AdsTest, AFailedShowRunsNeitherCallbackAndRequestsANewAd) {
  house().config().failToShow = true;
  // One counter serves both callbacks, since neither may run.
  int calls = 0;
  const int loads = house().loadCount();
  ads().ShowRewardedVideo([&] { ++calls; }, [&] { ++calls; });
  RunSeconds(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(house().loadCount(), loads + 1);
  EXPECT_TRUE(ads().IsRewardedVideoReady());
}

TEST_F(AdsTest, TheBannerStaysHiddenAfterStartUpUntilShown) {
  EXPECT_FALSE(house().banner().visible);
  ads().ShowBanner();
  EXPECT_TRUE(house().banner().visible);
  EXPECT_EQ(house().banner().position, engine::AdPosition::Bottom);
  EXPECT_EQ(house().banner().size.width, 320);
  EXPECT_EQ(house().banner().size.height, 50);
  ads().HideBanner();
  EXPECT_FALSE(house().banner().visible);
}

// What lies over every screen answers the back key, and the screens below never see it.
TEST_F(AdsTest, TheBackKeyClosesAFullScreenAdOnlyOnceItMayCloseAndNeverReachesTheMenu) {
  game::UIManager& ui = *game.handles.uiMaster;
  // Schedules the key for the coming frame, then runs that frame so the press has been handled on
  // return.
  auto back = [&] {
    game.script.Back(game.frame() + 1);
    game.Frame();
  };
  // Two requests already counted make the next one the third, which shows at once.
  ads().intCount = 2;
  ads().ShowInterstitial();
  game.Frame();
  ASSERT_TRUE(game.handles.adView->fullScreenShown());
  back();
  EXPECT_TRUE(house().presentation().active) << "its countdown still runs";
  RunSeconds(3.1);
  back();
  EXPECT_FALSE(house().presentation().active);
  // The ad view follows the network's state a frame later, so it needs this frame to disappear.
  game.Frame();
  EXPECT_FALSE(game.handles.adView->fullScreenShown());
  EXPECT_TRUE(ui.mainMenu->liveInTree());
  EXPECT_FALSE(ui.leaveConfirmation->liveInTree()) << "the menu below did not take the key";

  game.handles.consent->Open();
  // The consent screen also takes the key, but stays open: back is no answer to its question.
  back();
  EXPECT_TRUE(game.handles.consent->isOpen());
  EXPECT_FALSE(ui.leaveConfirmation->liveInTree());
}

// Before the consent question is answered no ad object exists.
TEST(AdsBeforeConsent, ShowsAndHidesDoNothingAndTheOldCallbacksStay) {
  testing_support::BootedGame game("", 1, /*askConsent=*/true);
  ASSERT_TRUE(game.Boot());
  game::AdsManager& ads = *game.handles.adsManager;
  EXPECT_FALSE(ads.started());
  EXPECT_EQ(game.house->loadCount(), 0) << "no request before the answer";
  int old = 0, replaced = 0;
  // Planted so that the rewarded call below has something to overwrite. Invoking it at the end
  // shows that it is still in place.
  ads.actionEarnReward = [&] { ++old; };
  ads.ShowRewardedVideo([&] { ++replaced; }, [&] { ++replaced; });
  ads.ShowBanner();
  ads.ShowInterstitial();
  EXPECT_FALSE(ads.IsRewardedVideoReady());
  EXPECT_FALSE(ads.IsLoadedInterstitial());
  EXPECT_EQ(ads.intCount, 0);
  ads.actionEarnReward();
  EXPECT_EQ(old, 1);
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(game.house->shownCount(Format::Rewarded), 0);
}

TEST(RewardedRetry, TheWaitDoublesFromOneSecondToFiveMinutesWithJitterAndResets) {
  game::RetryBackoff backoff;
  const double expected[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
  // A jitter of 0.5 leaves the base wait unchanged. After 256 the next doubling would be 512,
  // which the cap holds at 300.
  for (double e : expected) EXPECT_DOUBLE_EQ(backoff.NextDelay(0.5), e);
  EXPECT_DOUBLE_EQ(backoff.NextDelay(1.0), 300) << "jitter never passes the cap";
  backoff.Reset();
  // Jitter scales the wait from 0.8 to 1.2 times: the first base of 1 s gives 0.8 at the low end,
  // the second of 2 s gives 2.4 at the high end.
  EXPECT_DOUBLE_EQ(backoff.NextDelay(0.0), 0.8);
  EXPECT_DOUBLE_EQ(backoff.NextDelay(1.0), 2.4);
}

TEST(RewardedRetry, AFailingNetworkIsAskedAgainAfterGrowingPausesAndTheCountResetsOnSuccess) {
  testing_support::BootedGame game;
  ASSERT_TRUE(game.Boot());  // every load fails: the network fills nothing
  game::AdsManager& ads = *game.handles.adsManager;
  const int before = game.house->loadCount();
  game.Frames(30 * 60);
  // At once and without limit this would be one load every frame or two; with pauses
  // of about 1, 2, 4, 8, 16 and 32 s it is a handful in a minute.
  const int loads = game.house->loadCount() - before;
  EXPECT_GE(loads, 3);
  EXPECT_LE(loads, 8);
  // The first five pauses add up to about 31 s, or 37.2 s with the longest jitter, so they fit
  // well within the minute.
  EXPECT_GE(ads.rewardedBackoff.failures(), 5);
  game.house->config().fillRate = 1;
  // After six retries the pending wait is 64 s, at most 76.8 s with jitter, so 150 s of frames is
  // enough to reach it. The loop stops as soon as an ad is ready.
  for (int i = 0; i < 30 * 150 && !ads.IsRewardedVideoReady(); ++i) game.Frame();  // the pending retry fills
  EXPECT_TRUE(ads.IsRewardedVideoReady());
  EXPECT_EQ(ads.rewardedBackoff.failures(), 0);
}

}  // namespace
