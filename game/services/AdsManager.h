#pragma once
#include <atomic>
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace game {

// The one component that talks to the ad network. Until a network is connected nothing
// ever loads: shows do nothing and no revive is offered. The reward outcome is handed
// to the game on the main thread, in the frame after the network reports the close;
// the two flags are the only state a network thread touches.
class AdsManager : public engine::Component {
public:
  std::string APP_ID_ANDROID, BANNER_ANDROID, INTERSTITIAL_ANDROID, REWARDED_VIDEO_ANDROID;  // from the scene
  std::function<void()> actionEarnReward;
  std::function<void()> actionCancelReward;
  int intCount = 0;
  std::atomic<bool> claimRewarded{false};
  std::atomic<bool> closeRewarded{false};

  void Update() override;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  bool IsLoadedInterstitial() const { return interstitialLoaded; }
  bool IsRewardedVideoReady() const { return rewardedLoaded; }
  void ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled);

  // Network events (may come from the network's own thread).
  void HandleUserEarnedReward() { claimRewarded = true; }
  void HandleRewardedOnAdClosed() { closeRewarded = true; }

  // What a connected network has loaded; set by the network seam.
  bool bannerExists = false;
  bool interstitialLoaded = false;
  bool rewardedLoaded = false;
  bool bannerVisible = false;
  int interstitialsShown = 0;
  int rewardedShown = 0;
};

}  // namespace game
