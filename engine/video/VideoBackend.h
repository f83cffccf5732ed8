#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

// What actually shows a video: one clip at a time from a local file.
class VideoBackend {
public:
  virtual ~VideoBackend() = default;
  // Starts the clip, looping; false with the reason when it cannot be opened.
  virtual bool Open(const std::string& path, bool muted, std::string& error) = 0;
  virtual void Close() = 0;
  virtual void SetMuted(bool muted) = 0;
  // Whether the open clip has a picture yet: its first frame is there. False while no clip
  // is open.
  virtual bool HasPicture() const = 0;
  // A failure while playing (a broken file found after opening), once; empty when fine.
  virtual std::string TakeError() { return {}; }
  // Why no clip can ever play here (no video library on this machine), once that is
  // known; empty while clips may play. Its failures say nothing about the files.
  virtual std::string Unavailable() const { return {}; }
};

// No picture: checks that the file is there and not empty, and records each play and
// stop ("play PATH", "stop"), for tests and headless runs. A clip counts as showing its
// picture from the moment it is open.
class RecordingVideoBackend final : public VideoBackend {
public:
  bool Open(const std::string& path, bool muted, std::string& error) override;
  void Close() override {
    journal.push_back("stop");
    open = false;
  }
  void SetMuted(bool muted) override { this->muted = muted; }
  bool HasPicture() const override { return open; }
  std::string TakeError() override { return std::exchange(failure, {}); }
  std::vector<std::string> journal;
  bool muted = false;
  bool open = false;
  std::string failure;  // reported once by the next TakeError, as a file found broken while playing
};

// The scene's video players and the folder where downloaded clips are kept. Each picture
// a clip plays into has a player of its own, so clips on screen together never take one
// another's: the promotion panel's over the menu, a full-screen ad's and the banner's.
class VideoService : public SceneSystem {
public:
  // The sprite names a backend with a picture draws each player's clip as.
  static constexpr const char* kPictureSprite = "Video";  // the promotion panel
  static constexpr const char* kAdPicture = "AdVideo";    // a full-screen ad
  static constexpr const char* kBannerPicture = "BannerVideo";
  static constexpr const char* kPictures[] = {kPictureSprite, kAdPicture, kBannerPicture};
  using Factory = std::function<std::unique_ptr<VideoBackend>()>;

  explicit VideoService(Scene&) {}
  // The player of that picture, made on first use.
  VideoBackend& backend(std::string_view picture = kPictureSprite);
  // The player of that picture if it has been made, else nullptr.
  VideoBackend* Find(std::string_view picture);
  // Makes the players from now on; the ones made so far go. nullptr puts the recorders back.
  void SetBackendFactory(Factory factory);
  RecordingVideoBackend* recorder(std::string_view picture = kPictureSprite) {
    return dynamic_cast<RecordingVideoBackend*>(&backend(picture));
  }

  std::string cacheDir;  // empty: clips cannot be downloaded

private:
  Factory factory_;
  std::vector<std::pair<std::string, std::unique_ptr<VideoBackend>>> players_;
};

}  // namespace engine
