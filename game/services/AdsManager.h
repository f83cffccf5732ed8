#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/app/Random.h"
#include "engine/scene/Component.h"
#include "engine/sdk/AdNetwork.h"
#include "game/core/Ads.h"
#include "game/services/RetryBackoff.h"

namespace game {

// The one component that talks to the ad network: it loads a banner, an interstitial
// and a rewarded ad, shows the interstitial on every third request that finds one
// loaded, and hands the rewarded outcome to the game on the main thread, in the frame
// after the network reports the close. The network may raise its events on any thread:
// there they only set the two flags and leave a note for the main thread, which runs
// the rest of each handler (log lines, new requests) at the start of the next update.
// No ad is requested before the player has answered the consent question.
class AdsManager : public engine::Component, public Ads {
public:
  std::unique_ptr<engine::BannerView> bannerView;
  std::unique_ptr<engine::InterstitialAd> interstitial;
  std::unique_ptr<engine::RewardedAd> rewardedVideo;
  std::string APP_ID_ANDROID, BANNER_ANDROID, INTERSTITIAL_ANDROID, REWARDED_VIDEO_ANDROID;  // from the scene
  std::string APP_ID_IOS, BANNER_IOS, INTERSTITIAL_IOS, REWARDED_VIDEO_IOS;  // from the scene; unused here
  std::function<void()> actionEarnReward;
  std::function<void()> actionCancelReward;
  int intCount = 0;
  std::atomic<bool> claimRewarded{false};
  std::atomic<bool> closeRewarded{false};

  ~AdsManager() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void RequestBanner();
  void ShowBanner() override;
  void HideBanner() override;
  void RequestInterstitial();
  void ShowInterstitial() override;
  bool IsLoadedInterstitial() const;
  void RequestRewardedVideo();
  bool IsRewardedVideoReady() const override;
  void ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled) override;

  // The handlers, run on the main thread (the two flag setters are also safe elsewhere).
  void HandleUserEarnedReward() { claimRewarded = true; }
  void HandleRewardedOnAdClosed();
  void HandleRewardedOnAdFailedToLoad();
  void HandleRewardedOnAdFailedToShow();
  void HandleOnBannerAdLoaded() {}
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnInterstitialAdClosed();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();

  // Whether the initialisation and the first requests have been made.
  bool started() const { return started_; }
  // What the run report counts: interstitials shown, rewards handed to the game.
  int interstitialsShown = 0;
  int rewardsEarned = 0;
  // The wait before the next rewarded load after failures; seconds of real time.
  RetryBackoff rewardedBackoff;
  double rewardedRetryAt() const { return retryAt_; }

private:
  enum class Note : uint8_t {
    BannerLoaded,
    Loaded,
    FailedToLoad,
    Opened,
    InterstitialClosed,
    Closed,
    LeavingApplication,
    RewardedLoaded,
    RewardedClosed,
    RewardedFailedToLoad,
    RewardedFailedToShow,
  };
  struct Entry {
    Note note;
    uint64_t generation;  // of the ad object that raised it
    std::string message;
  };

  void StartAds();
  engine::AdNetwork& network();
  engine::AdRequest Request() const;
  // A listener that leaves notes from whatever thread the network uses.
  engine::AdListener Listener(uint64_t generation, Note loaded, Note failedToLoad, Note closed);
  void Post(Note note, uint64_t generation, const std::string& message = {});
  void RunNotes();
  void Run(const Entry& entry);

  bool started_ = false;
  uint64_t interstitialGeneration_ = 0, rewardedGeneration_ = 0, nextGeneration_ = 1;
  double retryAt_ = -1;
  engine::Random jitter_{0x9e3779b97f4a7c15ull};  // its own, so retries never shift the game's draws

  std::mutex notesLock_;
  std::vector<Entry> notes_;  // filled on any thread
  std::vector<Entry> running_;
};

}  // namespace game
