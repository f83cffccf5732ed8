/*
 * Mirrors the ad network's state onto two scene objects: each AfterUpdate reads the banner and the
 * full-screen presentation, switches their objects on or off, and hands the creatives to
 * ShowBanner and ShowFullScreen, which choose between a clip and a still picture. The click links
 * are taken in the same pass, so a tap opens the link that belongs to the creative last drawn.
 * Without a server network both halves take their hidden path, which also stops the clips and
 * clears the links.
 */
#include "game/ui/ServerAdView.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/ServerAdNetwork.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoBackend.h"
#include "game/services/LinkOpener.h"

namespace game {

void ServerAdView::ListRequiredParts(PartList& parts) {
  parts.Required("banner", banner);
  parts.Required("fullScreen", fullScreen);
}

bool ServerAdView::IsClip(std::string_view creativePath) {
  return creativePath.ends_with(".webm") || creativePath.ends_with(".mp4");
}

// The cast gives nullptr for any other kind of network, which AfterUpdate treats as nothing to
// show.
engine::ServerAdNetwork* ServerAdView::network() const {
  return dynamic_cast<engine::ServerAdNetwork*>(&scene().System<engine::AdService>().network());
}

bool ServerAdView::fullScreenShown() const { return fullScreen->liveInTree(); }

void ServerAdView::Clicked() { OpenCheckedLink(scene(), clickUrl_, "ads"); }

void ServerAdView::BannerClicked() {
  if (banner->liveInTree()) OpenCheckedLink(scene(), bannerClickUrl_, "ads");
}

void ServerAdView::AfterUpdate() {
  engine::ServerAdNetwork* server = network();
  const engine::ServerAdNetwork::BannerState strip = server ? server->banner() : engine::ServerAdNetwork::BannerState{};
  banner->SetSwitchedOn(strip.visible);
  if (strip.visible) {
    ShowBanner(strip.creativePath);
    if (bannerClickUrl_ != strip.clickURL) bannerClickUrl_ = strip.clickURL;
  } else {
    bannerClip_.Stop(scene());
    bannerClickUrl_.clear();
  }

  const engine::ServerAdNetwork::Presentation* shown = server ? &server->presentation() : nullptr;
  if (!shown || !shown->active) {
    fullScreen->SetSwitchedOn(false);
    fullScreenClip_.Stop(scene());
    // -1 forgets the last second written, so the next ad writes its countdown text even if it
    // begins at the same number.
    shownSeconds_ = -1;
    clickUrl_.clear();
    return;
  }
  clickUrl_ = shown->clickURL;
  ShowFullScreen(shown->creativePath, shown->format == engine::ServerAdNetwork::Format::Rewarded, shown->remaining);
}

// Names are compared before a sprite is set, so a frame that changes nothing copies nothing.
void ServerAdView::ShowBanner(std::string_view creativePath) {
  if (!bannerPicture) return;
  if (IsClip(creativePath)) {
    // The banner image is enabled only when Play returns true; the full-screen picture ignores
    // that result.
    bannerPicture->enabled = bannerClip_.Play(scene(), creativePath);
    if (bannerPicture->sprite.name != bannerClip_.picture())
      bannerPicture->sprite = engine::Sprite::Named(bannerClip_.picture());
    return;
  }
  bannerClip_.Stop(scene());
  bannerPicture->enabled = !creativePath.empty();
  if (!creativePath.empty() && bannerPicture->sprite.name != creativePath)
    bannerPicture->sprite = engine::Sprite::Picture(std::string(creativePath));
}

void ServerAdView::ShowFullScreen(const std::string& creativePath, bool rewarded, double remaining) {
  fullScreen->SetSwitchedOn(true);
  if (picture) {
    if (IsClip(creativePath)) {
      fullScreenClip_.Play(scene(), creativePath);
      if (picture->sprite.name != fullScreenClip_.picture())
        picture->sprite = engine::Sprite::Named(fullScreenClip_.picture());
    } else if (picture->sprite.name != creativePath) {
      // While a clip shows, the sprite bears the clip's picture name, so a still that follows
      // differs from it and the clip is stopped here.
      fullScreenClip_.Stop(scene());
      picture->sprite = engine::Sprite::Picture(creativePath);
    }
  }
  const int seconds = engine::CountdownSeconds(remaining);
  if (seconds == shownSeconds_ || !countdown) return;  // new text once a second only
  shownSeconds_ = seconds;
  if (rewarded)
    countdown->text = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned";
  else
    countdown->text = seconds > 0 ? "Ends in " + std::to_string(seconds) + " s" : "";
}

void ServerAdView::StopClip() {
  fullScreenClip_.Stop(scene());
  bannerClip_.Stop(scene());
}

}  // namespace game
