#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Random.h"
#include "engine/sdk/AdNetwork.h"

namespace engine {

// The built-in ad network: it needs no connection and fills the three formats with the
// game's own creatives, which the game draws (the view reads `presentation()` and
// `banner()`). Like a remote network it answers loads after a delay and raises every
// event from a thread of its own. Faults can be injected through the configuration, so
// that every event path can be exercised.
//
// Its clock is the frame clock handed to `Pump`. In lockstep (headless runs and tests)
// `Pump` returns only once the events due by then have been raised, so a seeded run
// sees every event in the same frame each time; otherwise the events arrive whenever
// the thread gets to them and the frame never waits.
class HouseAdNetwork final : public AdNetwork {
public:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr bool kThreadsAvailable = false;
#else
  static constexpr bool kThreadsAvailable = true;
#endif
  struct Config {
    double fillRate = 1.0;           // share of loads that fill, 0 to 1
    double loadLatency = 0.5;        // seconds from a load to its answer
    bool failToShow = false;         // every show fails
    bool closeBeforeReward = false;  // rewarded ads close by themselves before their countdown ends
    double interstitialCap = 90;     // seconds after a shown interstitial before another counts as loaded; 0: off
    double rewardedSeconds = 5;      // countdown before a rewarded ad can be closed with its reward
    double interstitialSeconds = 3;  // countdown before an interstitial can be closed
    double earlyCloseSeconds = 1;    // when closeBeforeReward closes a rewarded ad
    bool lockstep = true;
    // Off where the platform has no threads (WebAssembly without them): the events due
    // are then raised inside Pump, on the main thread, in the same order.
    bool ownThread = kThreadsAvailable;
    uint64_t seed = 1;  // of the fill draws
  };
  enum class Format { Banner, Interstitial, Rewarded };
  enum class Creative { Shield, Robots, Upgrades };
  static constexpr int kCreativeCount = 3;

  // The full-screen ad being shown, if any.
  struct Presentation {
    bool active = false;
    Format format = Format::Interstitial;
    Creative creative = Creative::Shield;
    double remaining = 0;  // seconds of countdown left
    bool closable() const { return active && remaining <= 0; }
  };
  struct BannerState {
    bool visible = false;  // loaded and shown
    Creative creative = Creative::Shield;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
  };

  explicit HouseAdNetwork(Config config);
  HouseAdNetwork() : HouseAdNetwork(Config()) {}
  ~HouseAdNetwork() override;
  HouseAdNetwork(const HouseAdNetwork&) = delete;
  HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

  void Initialize(const std::string& appId) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position,
                                           AdListener listener) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId, AdListener listener) override;
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId, AdListener listener) override;
  void Pump(double realSeconds) override;

  // The viewer's close button: earns the reward when a rewarded ad's countdown has ended.
  void Close();
  const Presentation& presentation() const { return presentation_; }
  BannerState banner() const;

  // Faults and settings may be changed between frames, on the main thread.
  Config& config() { return config_; }

  // What was asked, for tests and the run report.
  const std::string& appId() const { return appId_; }
  bool lastRequestNonPersonalised() const { return lastNonPersonalised_; }
  int loadCount() const { return loadCount_; }
  int shownCount(Format format) const { return shown_[static_cast<int>(format)]; }

private:
  using Event = AdEvent;
  struct Slot;
  struct Job {
    double due;
    uint64_t order;
    std::shared_ptr<Slot> slot;
    Event event;
    std::string message;
  };
  class Ad;

  void LoadSlot(const std::shared_ptr<Slot>& slot, const AdRequest& request);
  void ShowSlot(const std::shared_ptr<Slot>& slot);
  bool SlotLoaded(const Slot& slot) const;
  void Post(const std::shared_ptr<Slot>& slot, Event event, double delay, std::string message = {});
  void Run();
  bool RaiseNextDue(std::unique_lock<std::mutex>& guard);  // false when none is due
  static void Raise(Slot& slot, Event event, const std::string& message);

  Config config_;
  Random fill_;
  std::string appId_;
  bool lastNonPersonalised_ = true;
  int loadCount_ = 0;
  int shown_[3] = {0, 0, 0};
  int nextCreative_ = 0;
  double now_ = 0;  // main thread's copy of the clock
  double lastInterstitialShown_ = -1;
  double shownAt_ = 0;
  Presentation presentation_;
  std::weak_ptr<Slot> presented_;
  std::weak_ptr<Slot> bannerSlot_;

  // Shared with the network's thread.
  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<Job> jobs_;
  uint64_t nextOrder_ = 0;
  double clock_ = 0;
  uint64_t pumped_ = 0, caughtUp_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
