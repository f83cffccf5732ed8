#include "game/services/AdsManager.h"

namespace game {

void AdsManager::Update() {
  if (!closeRewarded) return;
  if (claimRewarded) {
    if (actionEarnReward) actionEarnReward();
    claimRewarded = false;
  } else if (actionCancelReward) {
    actionCancelReward();
  }
  closeRewarded = false;
}

void AdsManager::ShowBanner() {
  if (bannerExists) bannerVisible = true;
}

void AdsManager::HideBanner() {
  if (bannerExists) bannerVisible = false;
}

void AdsManager::ShowInterstitial() {
  if (!interstitialLoaded) return;  // a request that finds none loaded is not counted
  ++intCount;
  if (intCount % 3 == 0) ++interstitialsShown;
}

void AdsManager::ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled) {
  if (!rewardedLoaded) return;
  actionEarnReward = std::move(earned);
  actionCancelReward = std::move(cancelled);
  ++rewardedShown;
}

}  // namespace game
