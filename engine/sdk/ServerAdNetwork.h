#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/AdNetwork.h"

namespace engine {

class HttpClient;
class Log;

// An ad network that asks the game's services for each ad over HTTPS. A load asks
// "/ads/decision?format=banner|interstitial|rewarded" for a decision
//   {"imageURL": ..., "videoURL": ..., "clickURL": ..., "rewardSeconds": N}
// and then fetches the creative (the video if there is one, else the image) into the
// cache folder; only then is the ad loaded. The banner keeps its click URL too. Any failure on the way is a failed load
// with the reason as its message. A shown full-screen ad runs for its reward seconds
// (rewarded) or `interstitialSeconds`, then earns its reward (rewarded) and closes. The
// server does not decide alone how long a player is held: a rewarded ad of more than
// MAX_REWARD_SECONDS, or of a negative or non-finite length, is refused with a log line
// when it is to be shown, as an ad that failed to show.
//
// Events are raised on the main thread, from the HTTP client's delivery or from Pump,
// never from inside a call the game makes.
class ServerAdNetwork final : public AdNetwork {
public:
  enum class Format { Banner, Interstitial, Rewarded };
  static constexpr double MAX_REWARD_SECONDS = 60;
  struct Config {
    std::string servicesUrl;  // "https://host[:port]"
    std::string cacheDir;     // where creatives are kept
    double interstitialSeconds = 3;
    size_t maxCreativeBytes = 16u << 20;
  };
  // The full-screen ad being shown, for the view that draws it.
  struct Presentation {
    bool active = false;
    Format format = Format::Interstitial;
    std::string creativePath;
    std::string clickURL;
    double remaining = 0;  // seconds
  };
  // Read in place (no copies a frame): the texts stay valid until the banner loads again
  // or is dropped.
  struct BannerState {
    bool visible = false;
    std::string_view creativePath;
    std::string_view clickURL;
  };

  ServerAdNetwork(HttpClient& http, Log& log, Config config);
  ~ServerAdNetwork() override;

  void Initialize(const std::string& appId) override { appId_ = appId; }
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position,
                                           AdListener listener) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId, AdListener listener) override;
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId, AdListener listener) override;
  void Pump(double realSeconds) override;

  const Presentation& presentation() const { return presentation_; }
  BannerState banner() const;
  const std::string& appId() const { return appId_; }

  static const char* Name(Format format);

private:
  struct Slot;
  class Ad;
  using Event = AdEvent;
  struct Pending {
    std::shared_ptr<Slot> slot;
    Event event;
    std::string message;
  };

  std::shared_ptr<Slot> NewSlot(Format format, AdListener listener);
  void Load(const std::shared_ptr<Slot>& slot);
  void OnDecision(const std::shared_ptr<Slot>& slot, uint64_t generation, const std::string& body);
  void Show(const std::shared_ptr<Slot>& slot);
  void Later(const std::shared_ptr<Slot>& slot, Event event, std::string message = {});
  static void Raise(Slot& slot, Event event, const std::string& message);

  HttpClient& http_;
  Log& log_;
  Config config_;
  std::string appId_;
  std::vector<Pending> pending_;  // raised at the next Pump
  std::shared_ptr<Slot> presented_;
  std::weak_ptr<Slot> banner_;
  Presentation presentation_;
  double lastPump_ = -1;
};

}  // namespace engine
