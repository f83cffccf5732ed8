#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/video/VideoBackend.h"

namespace engine {

// Plays a clip from an https address. The clip is first streamed into the cache
// folder through the HTTP client (once: a later play of the same address starts from
// the file), then handed to the scene's video backend. Nothing blocks a frame; a clip
// that cannot be fetched or opened leaves the player Failed with the reason. Stopping does
// not cancel a download: it finishes into the cache, and a play meanwhile waits for it.
class VideoPlayer : public Component {
public:
  enum class State { Stopped, Loading, Playing, Failed };
  static constexpr size_t MAX_CLIP_BYTES = 64u << 20;

  std::string url;
  bool muted = false;
  std::string picture = VideoService::kPictureSprite;  // whose player the clip plays in

  void Play();
  void Stop();
  void SetMuted(bool on);

  State state() const { return state_; }
  // Playing, and the clip's first frame is there to be shown.
  bool HasPicture();
  const std::string& error() const { return error_; }
  // The cache file a clip of `url` is kept in ("" without a cache folder).
  std::string CachePath(const std::string& clipUrl) const;

  void Update() override;
  void OnSleep() override { Stop(); }

private:
  void Open(const std::string& path);
  void Fail(std::string error);

  State state_ = State::Stopped;
  std::string error_;
  std::string playing_;      // the cache file being played
  uint64_t request_ = 0;     // the download in flight, 0 when none
  std::string downloading_;  // its address
};

}  // namespace engine
