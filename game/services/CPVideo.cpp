#include "game/services/CPVideo.h"

#include "engine/io/SettingsStore.h"
#include "engine/io/UrlText.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/SettingsKeys.h"
#include "game/services/LinkOpener.h"

namespace game {

void CPVideo::ListRequiredParts(PartList& parts) {
  parts.Required("videoPlayer", videoPlayer);
  parts.Required("gameTitle", gameTitle);
  parts.Required("frame", frame);
  parts.Required("picture", picture);
}

void CPVideo::Play(const std::string& title, const std::string& urlVideo, const std::string& urlClicked) {
  if (engine::UrlScheme(urlVideo) != "https") {
    scene().log.Error("cross-promotion: not an https video, ignored: " + urlVideo);
    return;
  }
  gameTitle->text = title;
  this->urlClicked = urlClicked;
  ShowFace(false);  // until the clip's first frame
  videoPlayer->url = urlVideo;
  videoPlayer->muted = scene().settings().GetInt(SettingsKeys::MUSIC, 0) == 1;  // the game's sound is off
  videoPlayer->Play();
  if (StopOnFailure()) return;
  object().SetSwitchedOn(true);
  object().SetAsLastSibling();
}

void CPVideo::Clicked() { OpenCheckedLink(scene(), urlClicked, "cross-promotion"); }

void CPVideo::Stop() {
  videoPlayer->Stop();
  object().SetSwitchedOn(false);
}

// The picture stays live while hidden (see-through), so that its player is still asked
// for frames and the first one can arrive.
void CPVideo::ShowFace(bool shown) {
  faceShown_ = shown;
  frame->enabled = shown;
  gameTitle->object().SetSwitchedOn(shown);
  picture->color.a = shown ? 255 : 0;
}

void CPVideo::Update() {
  if (const bool ready = videoPlayer->HasPicture(); ready != faceShown_) ShowFace(ready);
  // The sound switch sits beside the panel: the clip follows it while it plays.
  const bool soundOff = scene().settings().GetInt(SettingsKeys::MUSIC, 0) == 1;
  if (videoPlayer->muted != soundOff) videoPlayer->SetMuted(soundOff);
  StopOnFailure();
}

bool CPVideo::StopOnFailure() {
  if (videoPlayer->state() != engine::VideoPlayer::State::Failed) return false;
  // The same failure at every showing (no video library here) is said once.
  if (videoPlayer->error() != lastFailure_)
    scene().log.Error("cross-promotion: the video cannot be played: " + videoPlayer->error());
  lastFailure_ = videoPlayer->error();
  Stop();
  return true;
}

}  // namespace game
