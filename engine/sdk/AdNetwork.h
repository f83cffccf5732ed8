#pragma once
#include <cassert>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/scene/Scene.h"

namespace engine {

// What an ad request carries. The game sends empty requests (no keywords, no
// targeting); `nonPersonalised` is set while the player has not agreed to personalised ads.
struct AdRequest {
  bool nonPersonalised = true;
};

struct AdSize {
  int width = 320;  // density-independent pixels
  int height = 50;
  static constexpr AdSize StandardBanner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

// The events of one ad object. A network may raise any of them on any thread, its own
// or a transfer thread, but never from inside a call the game makes on the network or
// an ad object. A listener must therefore be safe to run concurrently with the main
// thread, and must not call back into the network. Once an ad object has been
// destroyed, none of its listeners is called any more.
struct AdListener {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void()> leavingApplication;                      // banner and interstitial
  std::function<void()> earnedReward;                            // rewarded only
  std::function<void(const std::string& message)> failedToShow;  // rewarded only
};

enum class AdEvent { Loaded, FailedToLoad, Opening, Closed, EarnedReward, FailedToShow };

// The whole seconds a countdown shows for `remaining` seconds: rounded up, 0 for none (or
// not a number), never past INT_MAX however long an ad claims to last.
inline int CountdownSeconds(double remaining) {
  if (!(remaining > 0)) return 0;
  if (remaining >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(std::ceil(remaining));
}

// Calls the listener's handler for `event`, if it has one; `message` goes to the two
// failure handlers.
inline void Notify(const AdListener& l, AdEvent event, const std::string& message = {}) {
  switch (event) {
    case AdEvent::Loaded:
      if (l.loaded) l.loaded();
      break;
    case AdEvent::FailedToLoad:
      if (l.failedToLoad) l.failedToLoad(message);
      break;
    case AdEvent::Opening:
      if (l.opening) l.opening();
      break;
    case AdEvent::Closed:
      if (l.closed) l.closed();
      break;
    case AdEvent::EarnedReward:
      if (l.earnedReward) l.earnedReward();
      break;
    case AdEvent::FailedToShow:
      if (l.failedToShow) l.failedToShow(message);
      break;
  }
}

// The three formats. Every call is made on the main thread and returns at once: a
// network that loads over the internet does its work elsewhere and reports through
// the listener.
class BannerView {
public:
  virtual ~BannerView() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class InterstitialAd {
public:
  virtual ~InterstitialAd() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class RewardedAd {
public:
  virtual ~RewardedAd() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

// An ad network as the game sees it.
class AdNetwork {
public:
  virtual ~AdNetwork() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position,
                                                   AdListener listener) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId, AdListener listener) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId, AdListener listener) = 0;
  // Called on the main thread at the start of every frame with the real seconds since
  // the scene began; a network with its own clock may ignore it.
  virtual void Pump(double /*realSeconds*/) {}
};

// A network that never fills: every load stays pending for ever, so nothing is ever
// shown and no revive is offered.
class NoAdNetwork final : public AdNetwork {
public:
  void Initialize(const std::string&) override {}
  std::unique_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition, AdListener) override {
    return std::make_unique<Banner>();
  }
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string&, AdListener) override {
    return std::make_unique<Interstitial>();
  }
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string&, AdListener) override {
    return std::make_unique<Rewarded>();
  }

private:
  struct Banner final : BannerView {
    void Load(const AdRequest&) override {}
    void Show() override {}
    void Hide() override {}
  };
  struct Interstitial final : InterstitialAd {
    void Load(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
  };
  struct Rewarded final : RewardedAd {
    void Load(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
  };
};

// The scene's ad network: one that never fills until the app installs another. It
// gives the network its clock at the start of each frame.
class AdService : public SceneSystem {
public:
  explicit AdService(Scene& scene) : scene_(scene), network_(std::make_unique<NoAdNetwork>()) {}
  ~AdService() override = default;

  void OnFrameBegin() override { network_->Pump(scene_.time.unscaledTime); }

  AdNetwork& network() { return *network_; }
  // nullptr puts the network that never fills back. Install before the ad manager starts.
  void SetNetwork(std::unique_ptr<AdNetwork> network) {
    network_ = network ? std::move(network) : std::make_unique<NoAdNetwork>();
  }

  static AdService& Current() {
    Scene* scene = Scene::Current();
    assert(scene && "AdService::Current() needs a running scene");
    return scene->System<AdService>();
  }

private:
  Scene& scene_;
  std::unique_ptr<AdNetwork> network_;
};

}  // namespace engine
