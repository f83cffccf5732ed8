#pragma once
#include <functional>

namespace game {

// What play asks of the ad manager: the banner, the interstitial and the rewarded revive.
class Ads {
public:
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  virtual void ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled) = 0;

protected:
  ~Ads() = default;
};

}  // namespace game
