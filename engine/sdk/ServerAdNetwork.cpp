/*
 * Turns a load into two HTTP transfers, a JSON decision and then the creative it names, and a show
 * into a countdown that Pump runs down. An ad object and the network share a slot; transfer
 * callbacks hold it weakly and compare its generation before using an answer. Outcomes found
 * inside a game call are queued for the next Pump. Ad objects must be destroyed before the
 * network, since they cancel through it.
 */
#include "engine/sdk/ServerAdNetwork.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/app/Log.h"
#include "engine/io/UrlText.h"
#include "engine/net/HttpClient.h"

namespace engine {

// Outlives its ad object while an event is queued for it or it is being shown; `alive` then keeps
// the listener silent.
struct ServerAdNetwork::Slot {
  Format format = Format::Banner;
  AdListener listener;
  bool alive = true;  // false once the game dropped the ad object
  bool loaded = false;
  bool visible = false;     // banners
  uint64_t generation = 0;  // bumped by every load, so a late answer is ignored
  uint64_t request = 0;     // the transfer in flight
  std::string creativePath;
  std::string clickURL;
  double rewardSeconds = 0;
};

class ServerAdNetwork::Ad final : public BannerView, public InterstitialAd, public RewardedAd {
public:
  Ad(ServerAdNetwork& network, std::shared_ptr<Slot> slot) : network_(network), slot_(std::move(slot)) {}
  ~Ad() override {
    slot_->alive = false;
    if (slot_->request) network_.http_.Cancel(slot_->request);
  }
  void Load(const AdRequest&) override { network_.Load(slot_); }
  bool IsLoaded() const override { return slot_->loaded; }
  void Show() override {
    // A banner shown before its load finishes stays hidden, and finishing the load does not reveal
    // it: Show must be called again.
    if (slot_->format == Format::Banner)
      slot_->visible = slot_->loaded;
    else
      network_.Show(slot_);
  }
  void Hide() override { slot_->visible = false; }

private:
  ServerAdNetwork& network_;
  std::shared_ptr<Slot> slot_;
};

ServerAdNetwork::ServerAdNetwork(HttpClient& http, Log& log, Config config)
    : http_(http), log_(log), config_(std::move(config)) {}

ServerAdNetwork::~ServerAdNetwork() = default;

const char* ServerAdNetwork::Name(Format format) {
  switch (format) {
    case Format::Banner:
      return "banner";
    case Format::Interstitial:
      return "interstitial";
    case Format::Rewarded:
      return "rewarded";
  }
  return "?";
}

std::shared_ptr<ServerAdNetwork::Slot> ServerAdNetwork::NewSlot(Format format, AdListener listener) {
  auto slot = std::make_shared<Slot>();
  slot->format = format;
  slot->listener = std::move(listener);
  return slot;
}

std::unique_ptr<BannerView> ServerAdNetwork::CreateBanner(const std::string&, AdSize, AdPosition, AdListener listener) {
  auto slot = NewSlot(Format::Banner, std::move(listener));
  // Held weakly, so this does not keep a dropped banner alive; banner() reports the newest one
  // created.
  banner_ = slot;
  return std::make_unique<Ad>(*this, std::move(slot));
}

std::unique_ptr<InterstitialAd> ServerAdNetwork::CreateInterstitial(const std::string&, AdListener listener) {
  return std::make_unique<Ad>(*this, NewSlot(Format::Interstitial, std::move(listener)));
}

std::unique_ptr<RewardedAd> ServerAdNetwork::CreateRewarded(const std::string&, AdListener listener) {
  return std::make_unique<Ad>(*this, NewSlot(Format::Rewarded, std::move(listener)));
}

ServerAdNetwork::BannerState ServerAdNetwork::banner() const {
  auto slot = banner_.lock();
  if (!slot) return {};
  return {slot->visible, slot->creativePath, slot->clickURL};
}

void ServerAdNetwork::Load(const std::shared_ptr<Slot>& slot) {
  if (slot->request) http_.Cancel(slot->request);
  slot->loaded = false;
  // After two quick loads the first callback holds 1 and the slot is at 2, so the first answer is
  // discarded.
  const uint64_t generation = ++slot->generation;
  if (config_.servicesUrl.empty()) return Later(slot, Event::FailedToLoad, "no services URL");
  HttpRequest request;
  request.url = config_.servicesUrl + "/ads/decision?format=" + Name(slot->format);
  request.maxBytes = 64 * 1024;
  std::weak_ptr<Slot> weak = slot;
  slot->request = http_.Send(std::move(request), [this, weak, generation](HttpResponse& r) {
    auto s = weak.lock();
    if (!s || s->generation != generation) return;
    // Cleared before anything is raised: a listener may load again at once, and its new transfer
    // id must not be wiped.
    s->request = 0;
    if (!r.ok()) return Raise(*s, Event::FailedToLoad, "ad decision: " + r.error);
    OnDecision(s, generation, r.body);
  });
}

void ServerAdNetwork::OnDecision(const std::shared_ptr<Slot>& slot, uint64_t generation, const std::string& body) {
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  // Missing or non-string fields read as empty. The contains check must come first, as [] on a
  // const object requires the key to exist.
  auto text = [&](const char* key) {
    return doc.is_object() && doc.contains(key) && doc[key].is_string() ? doc[key].get<std::string>() : "";
  };
  if (!doc.is_object()) return Raise(*slot, Event::FailedToLoad, "ad decision: not a JSON object");
  const std::string video = text("videoURL");
  const std::string creative = video.empty() ? text("imageURL") : video;
  if (UrlScheme(creative) != "https")
    return Raise(*slot, Event::FailedToLoad, "ad decision: no https creative (" + creative + ")");
  slot->clickURL = text("clickURL");
  // Checked when shown: a length out of bounds is that show's failure.
  slot->rewardSeconds =
      doc.contains("rewardSeconds") && doc["rewardSeconds"].is_number() ? doc["rewardSeconds"].get<double>() : 0.0;

  std::error_code ec;
  std::filesystem::create_directories(config_.cacheDir, ec);
  const std::string ext = video.empty() ? ".png" : ".webm";
  HttpRequest request;
  request.url = creative;
  // One name per format and kind, e.g. ad-rewarded.webm, so a later creative of that kind is saved
  // to the same path.
  request.saveTo = (std::filesystem::path(config_.cacheDir) / (std::string("ad-") + Name(slot->format) + ext)).string();
  request.maxBytes = config_.maxCreativeBytes;
  const std::string path = request.saveTo;
  std::weak_ptr<Slot> weak = slot;
  slot->request = http_.Send(std::move(request), [weak, generation, path](HttpResponse& r) {
    auto s = weak.lock();
    if (!s || s->generation != generation) return;
    s->request = 0;
    if (!r.ok()) return Raise(*s, Event::FailedToLoad, "ad creative: " + r.error);
    // Path and flag are set before Loaded is raised, so the listener can call Show straight away.
    s->creativePath = path;
    s->loaded = true;
    Raise(*s, Event::Loaded, {});
  });
}

void ServerAdNetwork::Show(const std::shared_ptr<Slot>& slot) {
  // An ad refused because another is showing stays loaded and can be shown later.
  if (!slot->loaded || presentation_.active) {
    Later(slot, Event::FailedToShow, slot->loaded ? "another ad is showing" : "No ad is loaded");
    return;
  }
  slot->loaded = false;  // one show per load
  // Negating the range also refuses NaN, which fails both comparisons: 60 passes, 60.5 and -1 do
  // not. The load is already spent, so a refused ad needs a new one.
  if (slot->format == Format::Rewarded && !(slot->rewardSeconds >= 0 && slot->rewardSeconds <= MAX_REWARD_SECONDS)) {
    char why[96];
    std::snprintf(why, sizeof why, "a rewarded ad of %g s is refused (0 to %g s)", slot->rewardSeconds,
                  MAX_REWARD_SECONDS);
    log_.Error(std::string("server ads: ") + why);
    Later(slot, Event::FailedToShow, why);
    return;
  }
  presented_ = slot;
  presentation_ = {true, slot->format, slot->creativePath, slot->clickURL,
                   slot->format == Format::Rewarded ? slot->rewardSeconds : config_.interstitialSeconds};
  Later(slot, Event::Opening);
}

void ServerAdNetwork::Later(const std::shared_ptr<Slot>& slot, Event event, std::string message) {
  pending_.push_back({slot, event, std::move(message)});
}

void ServerAdNetwork::Pump(double realSeconds) {
  // The first Pump counts 0 s. After that the whole gap counts: a 5 s ad shown between Pumps at
  // 100 and 100.5 has 4.5 s left after the second.
  const double dt = lastPump_ < 0 ? 0 : realSeconds - lastPump_;
  lastPump_ = realSeconds;
  // The queue is swapped out because listeners may add to it during the loop; those events wait
  // for the next Pump. Running this before the countdown puts Opening ahead of Closed even for a 0
  // s ad shown before this Pump.
  if (!pending_.empty()) {
    std::vector<Pending> due;
    due.swap(pending_);
    for (Pending& p : due) Raise(*p.slot, p.event, p.message);
  }
  if (!presentation_.active) return;
  presentation_.remaining -= dt;
  if (presentation_.remaining > 0) return;
  // The state is released before the events, so a listener can show another ad from inside them
  // without being refused.
  presentation_.active = false;
  std::shared_ptr<Slot> shown = std::move(presented_);
  if (shown->format == Format::Rewarded) Raise(*shown, Event::EarnedReward, {});
  Raise(*shown, Event::Closed, {});
}

void ServerAdNetwork::Raise(Slot& slot, Event event, const std::string& message) {
  if (slot.alive) Notify(slot.listener, event, message);
}

}  // namespace engine
