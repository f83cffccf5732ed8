/*
 * Keeps one video player in step with the path asked for, across repeated Play calls until Stop.
 */
#include "game/ui/AdClip.h"

#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/video/VideoBackend.h"
#include "game/core/SettingsKeys.h"

namespace game {

bool AdClip::Play(engine::Scene& scene, std::string_view path) {
  if (failed_) return false;
  engine::VideoBackend& backend = scene.System<engine::VideoService>().backend(picture_);
  std::string error;
  // The clip is already open, so only an error raised since then is looked for.
  if (clip_ == path) {
    error = backend.TakeError();
    if (error.empty()) return true;
    backend.Close();
    clip_.clear();
  } else {
    if (!clip_.empty()) backend.Close();
    const bool soundOff = scene.settings().GetInt(SettingsKeys::MUSIC, 0) == 1;
    std::string file(path);
    if (backend.Open(file, soundOff, error)) {
      clip_ = std::move(file);
      return true;
    }
    clip_.clear();
  }
  scene.log.Error("ads: the clip cannot be played: " + error);
  // Holds until Stop, so further Play calls return false without reopening or logging again.
  failed_ = true;
  return false;
}

void AdClip::Stop(engine::Scene& scene) {
  // Cleared before the early return, because a failed clip leaves clip_ empty.
  failed_ = false;
  if (clip_.empty()) return;
  scene.System<engine::VideoService>().backend(picture_).Close();
  clip_.clear();
}

}  // namespace game
