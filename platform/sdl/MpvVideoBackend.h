#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/video/VideoBackend.h"

struct mpv_handle;
struct mpv_render_context;

namespace platform {

struct MpvLibrary;

// Plays clips through libmpv into a GL texture that the UI pass draws as the panel's
// picture. Everything here runs on the frame thread, which is also the GL thread: mpv is
// only driven by calls that do not wait for its core (queued commands, polled events),
// so rendering can never deadlock with it. mpv's own thread only raises a flag when a
// new frame is ready. The player is made at the first clip, not at start-up: its core on
// a starter thread (the clip shows black meanwhile), its render context here; it is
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
  std::string Unavailable() const override { return startError_; }
  bool HasPicture() const override { return open_ && clipFrames_ > 0; }

  // Brings the picture up to date at this size in pixels and returns its GL texture, or 0
  // while no clip is open. Before the first frame of a clip the picture is black.
  unsigned Refresh(int width, int height);
  int framesDrawn() const { return framesDrawn_; }  // clip frames drawn so far
  // What making the player cost at the first clip, in milliseconds: opening the library
  // (the first player of the run only) and the core on the starter thread, the render
  // context on the frame thread.
  struct StartCost {
    double library = 0, create = 0, initialize = 0, renderContext = 0;
  };
  const StartCost& startCost() const { return startCost_; }
  // Whether the player itself has the sound off. It waits for mpv: for checks, never in a frame.
  bool PlayerMuted() const;

private:
  void MakeCore();                                     // on the starter thread
  const MpvLibrary& mpv() const { return *library_; }  // only once the core is there
  bool Ready();
  bool Load(std::string& error);  // the clip at path_ into the ready player
  void FinishStart();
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
  int clipFrames_ = 0;  // frames of the clip now open drawn so far
  StartCost startCost_;
  bool muted_ = false;
  bool starting_ = false;   // a clip waits for the player to be ready
  std::string startError_;  // the player cannot start: every clip fails with this
  std::thread starter_;
  std::atomic<bool> coreDone_{false};
  mpv_handle* core_ = nullptr;           // written by the starter thread before coreDone_
  const MpvLibrary* library_ = nullptr;  // likewise
  std::string coreError_;                // likewise
};

}  // namespace platform
