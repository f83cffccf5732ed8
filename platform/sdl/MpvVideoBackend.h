#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/io/VideoBackend.h"

struct mpv_handle;
struct mpv_render_context;

namespace platform {

// Plays clips through libmpv into a GL texture that the UI pass draws as the panel's
// picture. Everything here runs on the frame thread, which is also the GL thread: mpv is
// only driven by calls that do not wait for its core (queued commands, polled events),
// so rendering can never deadlock with it. mpv's own thread only raises a flag when a
// new frame is ready. The player is made on the first clip, not at start-up, and is
// never asked for sound while the game's sound is off.
class MpvVideoBackend final : public engine::VideoBackend {
public:
  static constexpr int kMaxSide = 2048;  // pixels: the texture is never larger

  MpvVideoBackend() = default;
  ~MpvVideoBackend() override;  // needs the GL context current
  MpvVideoBackend(const MpvVideoBackend&) = delete;
  MpvVideoBackend& operator=(const MpvVideoBackend&) = delete;

  bool Open(const std::string& path, bool muted, std::string& error) override;
  void Close() override;
  void SetMuted(bool muted) override;
  std::string TakeError() override;

  // Brings the picture up to date at this size in pixels and returns its GL texture, or 0
  // while no clip is open. Before the first frame of a clip the picture is black.
  unsigned Refresh(int width, int height);
  int framesDrawn() const { return framesDrawn_; }  // clip frames drawn so far
  // What making the player cost on the frame thread at the first clip, in milliseconds.
  struct StartCost {
    double create = 0, initialize = 0, renderContext = 0;
  };
  const StartCost& startCost() const { return startCost_; }
  // Whether the player itself has the sound off. It waits for mpv: for checks, never in a frame.
  bool PlayerMuted() const;

private:
  bool Start(std::string& error);  // mpv and its render context, once
  void Poll();
  bool FitTarget(int width, int height);  // true when the texture was (re)made
  void Draw();

  mpv_handle* mpv_ = nullptr;
  mpv_render_context* render_ = nullptr;
  std::atomic<bool> frameReady_{false};  // set from mpv's thread
  unsigned texture_ = 0;
  unsigned framebuffer_ = 0;
  int width_ = 0, height_ = 0;
  bool open_ = false;
  std::string path_;
  std::string error_;
  int pendingStarts_ = 0;      // clips asked for whose start has not been seen yet
  int64_t currentEntry_ = -1;  // mpv's id for the clip now open
  int framesDrawn_ = 0;
  StartCost startCost_;
};

}  // namespace platform
