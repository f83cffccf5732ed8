/*
 * Mirrors the built-in ad network's state onto scene objects after each update and sends close
 * requests back to it. The view decides nothing about when an ad runs: the button and the back key
 * only ask the network to close, and the next AfterUpdate shows the result.
 */
#include "game/ui/HouseAdView.h"

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/HouseAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
// Empty slots are skipped, and an index outside 0 to 2 switches every creative off.
void ShowOnly(std::array<engine::SceneObject*, 3>& options, int index) {
  for (int i = 0; i < 3; ++i)
    if (options[i]) options[i]->SetSwitchedOn(i == index);
}
}  // namespace

void HouseAdView::ListRequiredParts(PartList& parts) {
  parts.Required("banner", banner);
  parts.Required("fullScreen", fullScreen);
  parts.Required("closeButton", closeButton);
}

void HouseAdView::Start() {
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      if (engine::HouseAdNetwork* house = network()) house->Close();
    });
}

engine::HouseAdNetwork* HouseAdView::network() const {
  // The cast yields null for any other network, and AfterUpdate then draws from default-built
  // states.
  return dynamic_cast<engine::HouseAdNetwork*>(&scene().System<engine::AdService>().network());
}

void HouseAdView::Update() {
  // Tied to the visible close button, so the back key cannot cut an interstitial short during its
  // countdown.
  if (!closeShown() || !scene().System<engine::Input>().GetBackKeyDown()) return;
  if (engine::HouseAdNetwork* house = network()) house->Close();
}

bool HouseAdView::fullScreenShown() const { return fullScreen->liveInTree(); }

bool HouseAdView::closeShown() const { return closeButton->object().liveInTree(); }

void HouseAdView::ShowCountdown(bool rewarded, double remaining) {
  const int seconds = engine::CountdownSeconds(remaining);
  // The kind of ad is compared too, because the wording differs for the same number of seconds.
  if (seconds == shownSeconds_ && rewarded == shownRewarded_) return;  // new text once a second only
  shownSeconds_ = seconds;
  shownRewarded_ = rewarded;
  if (!countdown) return;
  if (rewarded)
    countdown->text = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned";
  else
    countdown->text = seconds > 0 ? "Close in " + std::to_string(seconds) + " s" : "";
}

void HouseAdView::AfterUpdate() {
  engine::HouseAdNetwork* house = network();
  const engine::HouseAdNetwork::BannerState strip = house ? house->banner() : engine::HouseAdNetwork::BannerState{};
  banner->SetSwitchedOn(strip.visible);
  if (strip.visible) ShowOnly(bannerCreatives, static_cast<int>(strip.creative));

  const engine::HouseAdNetwork::Presentation shown =
      house ? house->presentation() : engine::HouseAdNetwork::Presentation{};
  fullScreen->SetSwitchedOn(shown.active);
  if (!shown.active) {
    // Forgets the last ad's number, so the next ad writes its text at once even if it starts on
    // the same second.
    shownSeconds_ = -1;
    return;
  }
  ShowOnly(creatives, static_cast<int>(shown.creative));
  const bool rewarded = shown.format == engine::HouseAdNetwork::Format::Rewarded;
  ShowCountdown(rewarded, shown.remaining);
  // A rewarded ad may be closed at any time, forfeiting the reward; an interstitial
  // once its countdown has run.
  closeButton->object().SetSwitchedOn(rewarded || shown.closable());
}

}  // namespace game
