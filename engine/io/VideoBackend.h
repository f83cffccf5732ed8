#pragma once
#include <memory>
#include <string>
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
  // A failure while playing (a broken file found after opening), once; empty when fine.
  virtual std::string TakeError() { return {}; }
};

// No picture: checks that the file is there and not empty, and records each play and
// stop ("play PATH", "stop"), for tests and headless runs.
class RecordingVideoBackend final : public VideoBackend {
public:
  bool Open(const std::string& path, bool muted, std::string& error) override;
  void Close() override { journal.push_back("stop"); }
  void SetMuted(bool muted) override { this->muted = muted; }
  std::string TakeError() override { return std::exchange(failure, {}); }
  std::vector<std::string> journal;
  bool muted = false;
  std::string failure;  // reported once by the next TakeError, as a file found broken while playing
};

// The scene's video backend and the folder where downloaded clips are kept.
class VideoService : public SceneSystem {
public:
  // The sprite name a backend with a picture draws the playing clip as.
  static constexpr const char* kPictureSprite = "Video";

  explicit VideoService(Scene&) : backend_(std::make_unique<RecordingVideoBackend>()) {}
  VideoBackend& backend() { return *backend_; }
  // nullptr puts the recorder back.
  void SetBackend(std::unique_ptr<VideoBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingVideoBackend>();
  }
  RecordingVideoBackend* recorder() { return dynamic_cast<RecordingVideoBackend*>(backend_.get()); }

  std::string cacheDir;  // empty: clips cannot be downloaded

private:
  std::unique_ptr<VideoBackend> backend_;
};

}  // namespace engine
