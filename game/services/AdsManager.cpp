/*
 * Requests and shows a banner, an interstitial and a rewarded video, and settles the rewards.
 * Nothing is requested until the consent question has been asked, which Start checks once and
 * Update checks again until it holds. Ad events are posted as notes under a lock, and Update runs
 * them later in order, so new requests are made from the game's own loop. Each ad has a generation
 * number that tells its notes from those of its successor.
 */
#include "game/services/AdsManager.h"

#include "engine/scene/Scene.h"
#include "game/services/Consent.h"

namespace game {

// Running OnDestroy a second time changes nothing, since the ad pointers are then already empty.
AdsManager::~AdsManager() { OnDestroy(); }

void AdsManager::OnDestroy() {
  // Destroying an ad object silences its listener, so nothing can post here any more.
  bannerView.reset();
  interstitial.reset();
  rewardedVideo.reset();
}

engine::AdNetwork& AdsManager::network() { return scene().System<engine::AdService>().network(); }

engine::AdRequest AdsManager::Request() const {
  engine::AdRequest request;  // empty: no keywords, no targeting
  // Consent is read for each request, so a changed choice applies from the next one on.
  request.nonPersonalised = !Consent::Load(scene().settings()).personalisedAds;
  return request;
}

void AdsManager::Start() {
  // Both lists get room because RunNotes swaps them, and each in turn receives the posts.
  notes_.reserve(16);
  running_.reserve(16);
  if (Consent::Asked(scene().settings())) StartAds();
}

void AdsManager::StartAds() {
  // Set first, so that Update does not start the ads a second time.
  started_ = true;
  network().Initialize(APP_ID_ANDROID);
  RequestBanner();
  RequestInterstitial();
  RequestRewardedVideo();
}

// Builds the callbacks for one ad. The generation is captured by value, so a late event still
// carries the number of the ad that raised it. The three notes passed in let Run tell the kinds of
// ad apart.
engine::AdListener AdsManager::Listener(uint64_t generation, Note loaded, Note failedToLoad, Note closed) {
  engine::AdListener l;
  l.loaded = [this, generation, loaded] { Post(loaded, generation); };
  l.failedToLoad = [this, generation, failedToLoad](const std::string& m) { Post(failedToLoad, generation, m); };
  l.opening = [this, generation] { Post(Note::Opened, generation); };
  l.closed = [this, generation, closed] {
    if (closed == Note::RewardedClosed) closeRewarded = true;  // the flag itself is safe on any thread
    Post(closed, generation);
  };
  l.leavingApplication = [this, generation] { Post(Note::LeavingApplication, generation); };
  l.earnedReward = [this] { HandleUserEarnedReward(); };
  // Posted for every kind of ad, but it acts only for the current rewarded one: generations come
  // from one shared counter, so a banner's or an interstitial's number never matches in Run.
  l.failedToShow = [this, generation](const std::string&) { Post(Note::RewardedFailedToShow, generation); };
  return l;
}

void AdsManager::Post(Note note, uint64_t generation, const std::string& message) {
  std::lock_guard<std::mutex> guard(notesLock_);
  notes_.push_back({note, generation, message});
}

void AdsManager::RequestBanner() {
  const uint64_t generation = nextGeneration_++;
  bannerView = network().CreateBanner(BANNER_ANDROID, engine::AdSize::StandardBanner(), engine::AdPosition::Bottom,
                                      Listener(generation, Note::BannerLoaded, Note::FailedToLoad, Note::Closed));
  bannerView->Load(Request());
  bannerView->Hide();  // hidden until the first ShowBanner
}

void AdsManager::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void AdsManager::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void AdsManager::RequestInterstitial() {
  // With the new number stored, notes still queued from the former ad count as stale.
  interstitialGeneration_ = nextGeneration_++;
  interstitial = network().CreateInterstitial(
      INTERSTITIAL_ANDROID,
      Listener(interstitialGeneration_, Note::Loaded, Note::FailedToLoad, Note::InterstitialClosed));
  interstitial->Load(Request());
}

// Shows the ad when the count reaches 3, 6, 9 and so on. The count moves only while an ad is
// loaded, so calls made during loading do not bring the next showing closer.
void AdsManager::ShowInterstitial() {
  if (!IsLoadedInterstitial()) return;  // a request that finds none loaded is not counted
  ++intCount;
  if (intCount % 3 != 0) return;  // the loaded one waits for the next request
  ++interstitialsShown;
  interstitial->Show();
}

bool AdsManager::IsLoadedInterstitial() const { return interstitial && interstitial->IsLoaded(); }

void AdsManager::RequestRewardedVideo() {
  // Cancels a pending retry, which would otherwise replace this ad while it loads.
  retryAt_ = -1;
  rewardedGeneration_ = nextGeneration_++;
  rewardedVideo = network().CreateRewarded(
      REWARDED_VIDEO_ANDROID,
      Listener(rewardedGeneration_, Note::RewardedLoaded, Note::RewardedFailedToLoad, Note::RewardedClosed));
  rewardedVideo->Load(Request());
}

bool AdsManager::IsRewardedVideoReady() const { return rewardedVideo && rewardedVideo->IsLoaded(); }

// Keeps the two actions for Update, which runs one of them after the close. Without an ad object
// the call returns early, keeps the earlier actions and runs neither of the new ones.
void AdsManager::ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled) {
  if (!rewardedVideo) return;
  actionEarnReward = std::move(earned);
  actionCancelReward = std::move(cancelled);
  rewardedVideo->Show();
}

void AdsManager::HandleRewardedOnAdClosed() {
  closeRewarded = true;
  RequestRewardedVideo();
}

void AdsManager::HandleRewardedOnAdFailedToLoad() {
  // Retried after a growing pause, not at once: a network that keeps failing would
  // otherwise be asked again and again without rest.
  retryAt_ = scene().time.unscaledTime + rewardedBackoff.NextDelay(jitter_.value());
}

void AdsManager::HandleRewardedOnAdFailedToShow() { RequestRewardedVideo(); }

void AdsManager::HandleOnAdLoaded() { scene().log.Debug("HandleAdLoaded event received"); }

void AdsManager::HandleOnAdFailedToLoad(const std::string& message) {
  scene().log.Debug("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsManager::HandleOnAdOpened() { scene().log.Debug("HandleAdOpened event received"); }

void AdsManager::HandleOnInterstitialAdClosed() {
  scene().log.Debug("HandleAdClosed event received");
  RequestInterstitial();
}

void AdsManager::HandleOnAdClosed() { scene().log.Debug("HandleAdClosed event received"); }

void AdsManager::HandleOnAdLeavingApplication() { scene().log.Debug("HandleAdLeavingApplication event received"); }

void AdsManager::Run(const Entry& e) {
  // A note from an interstitial or rewarded ad that has since been replaced asks for
  // nothing more: its successor is already on its way.
  const bool staleInterstitial = e.generation != interstitialGeneration_;
  const bool staleRewarded = e.generation != rewardedGeneration_;
  switch (e.note) {
    case Note::BannerLoaded:
      HandleOnBannerAdLoaded();
      break;
    case Note::Loaded:
      HandleOnAdLoaded();
      break;
    case Note::FailedToLoad:
      HandleOnAdFailedToLoad(e.message);
      break;
    case Note::Opened:
      HandleOnAdOpened();
      break;
    case Note::InterstitialClosed:
      // A stale close is only logged, as another request would throw away the ad already on its
      // way.
      if (staleInterstitial)
        HandleOnAdClosed();
      else
        HandleOnInterstitialAdClosed();
      break;
    case Note::Closed:
      HandleOnAdClosed();
      break;
    case Note::LeavingApplication:
      HandleOnAdLeavingApplication();
      break;
    case Note::RewardedLoaded:
      // A successful load ends the run of failures, so the pauses start over at the next one.
      if (!staleRewarded) rewardedBackoff.Reset();
      HandleOnAdLoaded();
      break;
    case Note::RewardedClosed:
      // The close flag was set when the network raised the close.
      if (!staleRewarded) RequestRewardedVideo();
      break;
    case Note::RewardedFailedToLoad:
      if (!staleRewarded) HandleRewardedOnAdFailedToLoad();
      break;
    case Note::RewardedFailedToShow:
      if (!staleRewarded) HandleRewardedOnAdFailedToShow();
      break;
  }
}

// Takes the waiting notes in one swap and runs them with the lock released. The lock is not
// recursive, so a handler whose request posts a note at once would otherwise block on it; such a
// note waits for the next Update. The final clear matters too, because the swap makes running_ the
// list that receives new posts.
void AdsManager::RunNotes() {
  {
    std::lock_guard<std::mutex> guard(notesLock_);
    if (notes_.empty()) return;
    notes_.swap(running_);
  }
  for (const Entry& e : running_) Run(e);
  running_.clear();
}

void AdsManager::Update() {
  if (!started_) {
    if (!Consent::Asked(scene().settings())) return;
    StartAds();
  }
  RunNotes();
  // A negative time means that no retry is pending. The request sets it back to -1, so one failure
  // leads to one retry.
  if (retryAt_ >= 0 && scene().time.unscaledTime >= retryAt_) RequestRewardedVideo();

  // Rewards are settled only after the ad has closed. With a claim the earn action runs and is
  // counted; without one the cancel action runs. A claim without an earn action is dropped
  // uncounted, so it cannot carry over to the next ad.
  if (!closeRewarded) return;
  if (claimRewarded) {
    if (actionEarnReward) {
      ++rewardsEarned;
      actionEarnReward();
    }
    claimRewarded = false;
  } else if (actionCancelReward) {
    actionCancelReward();
  }
  closeRewarded = false;
}

}  // namespace game
