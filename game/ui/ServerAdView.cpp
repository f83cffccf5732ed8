#include "game/ui/ServerAdView.h"

#include <cmath>

#include "engine/io/SettingsStore.h"
#include "engine/io/UrlText.h"
#include "engine/io/VideoBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/ServerAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
bool EndsWith(const std::string& text, const char* tail) {
  const std::string_view t(tail);
  return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}
}  // namespace

bool ServerAdView::IsClip(const std::string& creativePath) {
  return EndsWith(creativePath, ".webm") || EndsWith(creativePath, ".mp4");
}

engine::ServerAdNetwork* ServerAdView::network() const {
  return dynamic_cast<engine::ServerAdNetwork*>(&scene().System<engine::AdService>().network());
}

bool ServerAdView::fullScreenShown() const { return fullScreen && fullScreen->activeInHierarchy(); }

void ServerAdView::Clicked() {
  if (clickUrl_.empty()) return;
  if (!engine::IsOpenableLink(clickUrl_)) {
    scene().log.Error("ads: link not opened (only https, http and market): " + clickUrl_);
    return;
  }
  scene().app.OpenURL(clickUrl_);
}

void ServerAdView::LateUpdate() {
  engine::ServerAdNetwork* server = network();
  const engine::ServerAdNetwork::BannerState strip = server ? server->banner() : engine::ServerAdNetwork::BannerState{};
  if (banner) banner->SetActive(strip.visible);
  // A clip in the strip would take the one video backend from the full-screen ads: the
  // strip shows pictures only.
  if (strip.visible && bannerPicture) {
    const bool still = !strip.creativePath.empty() && !IsClip(strip.creativePath);
    bannerPicture->enabled = still;
    if (still && bannerPicture->sprite.name != strip.creativePath)
      bannerPicture->sprite = engine::Sprite::Picture(strip.creativePath);
  }

  const engine::ServerAdNetwork::Presentation* shown = server ? &server->presentation() : nullptr;
  if (!shown || !shown->active) {
    if (fullScreen) fullScreen->SetActive(false);
    StopClip();
    shownSeconds_ = -1;
    clickUrl_.clear();
    return;
  }
  clickUrl_ = shown->clickURL;
  ShowFullScreen(shown->creativePath, shown->format == engine::ServerAdNetwork::Format::Rewarded, shown->remaining);
}

void ServerAdView::ShowFullScreen(const std::string& creativePath, bool rewarded, double remaining) {
  if (fullScreen) fullScreen->SetActive(true);
  if (picture) {
    if (IsClip(creativePath)) {
      PlayClip(creativePath);
      picture->sprite = engine::Sprite::Named(engine::VideoService::kPictureSprite);
    } else if (picture->sprite.name != creativePath) {
      StopClip();
      picture->sprite = engine::Sprite::Picture(creativePath);
    }
  }
  const int seconds = static_cast<int>(std::ceil(remaining));
  if (seconds == shownSeconds_ || !countdown) return;  // new text once a second only
  shownSeconds_ = seconds;
  if (rewarded)
    countdown->text = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned";
  else
    countdown->text = seconds > 0 ? "Ends in " + std::to_string(seconds) + " s" : "";
}

void ServerAdView::PlayClip(const std::string& path) {
  if (clipFailed_) return;  // not tried again in this showing
  engine::VideoBackend& backend = scene().System<engine::VideoService>().backend();
  std::string error;
  if (clip_ == path) {
    error = backend.TakeError();
    if (error.empty()) return;
    backend.Close();
    clip_.clear();
  } else {
    const bool soundOff = scene().settings().GetInt("Music", 0) == 1;
    if (backend.Open(path, soundOff, error)) {
      clip_ = path;
      return;
    }
  }
  scene().log.Error("ads: the clip cannot be played: " + error);
  clipFailed_ = true;
}

void ServerAdView::StopClip() {
  clipFailed_ = false;
  if (clip_.empty()) return;
  scene().System<engine::VideoService>().backend().Close();
  clip_.clear();
}

}  // namespace game
