#include "engine/sdk/HouseAdNetwork.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace engine {

// One ad object's state. `loaded` is written by the network's thread when it raises
// the load, and read by the main thread; the listener runs under `callbackLock`, which
// the ad object takes to go quiet when it is destroyed.
struct HouseAdNetwork::Slot {
  Format format = Format::Banner;
  Creative creative = Creative::Shield;
  AdListener listener;
  std::atomic<bool> loaded{false};
  bool visible = false;  // banners, main thread
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  std::mutex callbackLock;
  bool alive = true;
};

class HouseAdNetwork::Ad final : public BannerView, public InterstitialAd, public RewardedAd {
public:
  Ad(HouseAdNetwork& network, std::shared_ptr<Slot> slot) : network_(network), slot_(std::move(slot)) {}
  ~Ad() override {
    std::lock_guard<std::mutex> quiet(slot_->callbackLock);
    slot_->alive = false;
  }
  void Load(const AdRequest& request) override { network_.LoadSlot(slot_, request); }
  bool IsLoaded() const override { return network_.SlotLoaded(*slot_); }
  void Show() override {
    if (slot_->format == Format::Banner)
      slot_->visible = true;
    else
      network_.ShowSlot(slot_);
  }
  void Hide() override { slot_->visible = false; }

private:
  HouseAdNetwork& network_;
  std::shared_ptr<Slot> slot_;
};

HouseAdNetwork::HouseAdNetwork(Config config) : config_(config), fill_(config.seed) {
  if (config_.ownThread) thread_ = std::thread([this] { Run(); });
}

HouseAdNetwork::~HouseAdNetwork() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void HouseAdNetwork::Initialize(const std::string& appId) { appId_ = appId; }

std::unique_ptr<BannerView> HouseAdNetwork::CreateBanner(const std::string&, AdSize size, AdPosition position,
                                                         AdListener listener) {
  auto slot = std::make_shared<Slot>();
  slot->format = Format::Banner;
  slot->listener = std::move(listener);
  slot->size = size;
  slot->position = position;
  bannerSlot_ = slot;
  return std::make_unique<Ad>(*this, std::move(slot));
}

std::unique_ptr<InterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string&, AdListener listener) {
  auto slot = std::make_shared<Slot>();
  slot->format = Format::Interstitial;
  slot->listener = std::move(listener);
  return std::make_unique<Ad>(*this, std::move(slot));
}

std::unique_ptr<RewardedAd> HouseAdNetwork::CreateRewarded(const std::string&, AdListener listener) {
  auto slot = std::make_shared<Slot>();
  slot->format = Format::Rewarded;
  slot->listener = std::move(listener);
  return std::make_unique<Ad>(*this, std::move(slot));
}

void HouseAdNetwork::LoadSlot(const std::shared_ptr<Slot>& slot, const AdRequest& request) {
  ++loadCount_;
  lastNonPersonalised_ = request.nonPersonalised;
  slot->loaded = false;
  // The draw is made here, on the main thread, so that a seed replays the same fills.
  const bool fills = config_.fillRate >= 1.0 || fill_.value() < config_.fillRate;
  if (!fills) {
    Post(slot, Event::FailedToLoad, config_.loadLatency, "No fill");
    return;
  }
  slot->creative = static_cast<Creative>(nextCreative_);
  nextCreative_ = (nextCreative_ + 1) % kCreativeCount;
  Post(slot, Event::Loaded, config_.loadLatency);
}

bool HouseAdNetwork::SlotLoaded(const Slot& slot) const {
  if (!slot.loaded) return false;
  // Frequency cap: a fresh interstitial waits until the last one shown is far enough back.
  if (slot.format == Format::Interstitial && config_.interstitialCap > 0 && lastInterstitialShown_ >= 0)
    return now_ - lastInterstitialShown_ >= config_.interstitialCap;
  return true;
}

void HouseAdNetwork::ShowSlot(const std::shared_ptr<Slot>& slot) {
  if (presentation_.active) return;  // one full-screen ad at a time
  if (!SlotLoaded(*slot) || config_.failToShow) {
    slot->loaded = false;
    Post(slot, Event::FailedToShow, 0, config_.failToShow ? "The ad could not be shown" : "No ad is loaded");
    return;
  }
  slot->loaded = false;  // an ad is shown once
  const bool rewarded = slot->format == Format::Rewarded;
  ++shown_[static_cast<int>(slot->format)];
  if (!rewarded) lastInterstitialShown_ = now_;
  presentation_ = {true, slot->format, slot->creative,
                   rewarded ? config_.rewardedSeconds : config_.interstitialSeconds};
  shownAt_ = now_;
  presented_ = slot;
  Post(slot, Event::Opening, 0);
}

void HouseAdNetwork::Close() {
  if (!presentation_.active) return;
  const bool earned = presentation_.format == Format::Rewarded && presentation_.remaining <= 0;
  presentation_.active = false;
  std::shared_ptr<Slot> slot = presented_.lock();
  presented_.reset();
  if (!slot) return;
  if (earned) Post(slot, Event::EarnedReward, 0);
  Post(slot, Event::Closed, 0);
}

HouseAdNetwork::BannerState HouseAdNetwork::banner() const {
  BannerState state;
  if (std::shared_ptr<Slot> slot = bannerSlot_.lock()) {
    state.visible = slot->visible && slot->loaded;
    state.creative = slot->creative;
    state.size = slot->size;
    state.position = slot->position;
  }
  return state;
}

void HouseAdNetwork::Post(const std::shared_ptr<Slot>& slot, Event event, double delay, std::string message) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    jobs_.push_back({now_ + std::max(0.0, delay), nextOrder_++, slot, event, std::move(message)});
  }
  if (!config_.lockstep && config_.ownThread) wake_.notify_one();
}

void HouseAdNetwork::Pump(double realSeconds) {
  now_ = realSeconds;
  if (presentation_.active) {
    const double elapsed = now_ - shownAt_;
    const double length =
        presentation_.format == Format::Rewarded ? config_.rewardedSeconds : config_.interstitialSeconds;
    presentation_.remaining = std::max(0.0, length - elapsed);
    if (config_.closeBeforeReward && presentation_.format == Format::Rewarded && elapsed >= config_.earlyCloseSeconds &&
        presentation_.remaining > 0)
      Close();
  }
  std::unique_lock<std::mutex> guard(lock_);
  clock_ = now_;
  const uint64_t ticket = ++pumped_;
  // Nothing due: the thread is not woken, and there is nothing to wait for.
  if (std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due <= clock_; })) return;
  if (!config_.ownThread) {
    while (RaiseNextDue(guard)) {
    }
    return;
  }
  wake_.notify_one();
  if (!config_.lockstep) return;
  // Bounded, so that a thread the system has put to sleep can never hold a frame for long.
  done_.wait_for(guard, std::chrono::milliseconds(250), [&] { return caughtUp_ >= ticket || stop_; });
}

void HouseAdNetwork::Raise(Slot& slot, Event event, const std::string& message) {
  std::lock_guard<std::mutex> guard(slot.callbackLock);
  if (!slot.alive) return;
  if (event == Event::Loaded) slot.loaded = true;
  Notify(slot.listener, event, message);
}

// Raises the earliest job that is due, in the order it was posted among equals, with the
// lock released while its listener runs.
bool HouseAdNetwork::RaiseNextDue(std::unique_lock<std::mutex>& guard) {
  auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  if (next == jobs_.end() || next->due > clock_) return false;
  Job job = std::move(*next);
  jobs_.erase(next);
  guard.unlock();
  Raise(*job.slot, job.event, job.message);
  job.slot.reset();
  guard.lock();
  return true;
}

void HouseAdNetwork::Run() {
  std::unique_lock<std::mutex> guard(lock_);
  while (!stop_) {
    if (RaiseNextDue(guard)) continue;
    caughtUp_ = pumped_;
    done_.notify_all();
    wake_.wait(guard);
  }
}

}  // namespace engine
