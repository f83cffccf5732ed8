#pragma once
#include <string>

#include "engine/video/VideoBackend.h"

namespace platform {

// Plays clips in the page through an HTML video element whose frames are copied into a GL
// texture, which the UI pass draws as the player's picture, as the desktop draws its
// player's. Drawn by the game rather than laid over the canvas, the clip keeps the game's
// drawing order, needs no element kept on the panel's rectangle, and its taps reach the
// game's input like any other. The clip is the cached file, handed to the element as a
// blob: no second download, and a picture of our own origin is never off limits to WebGL.
class WebVideoBackend final : public engine::VideoBackend {
public:
  WebVideoBackend();
  ~WebVideoBackend() override;
  WebVideoBackend(const WebVideoBackend&) = delete;
  WebVideoBackend& operator=(const WebVideoBackend&) = delete;

  bool Open(const std::string& path, bool muted, std::string& error) override;
  void Close() override;
  void SetMuted(bool muted) override;
  bool HasPicture() const override;
  std::string TakeError() override;

  // The clip's current frame in its texture, or 0 while no clip is open or it has no frame
  // yet (nothing is drawn then). Copies only a frame that is new since the last call.
  unsigned Refresh();

private:
  int id_;  // the element's key in the page's list of players
  unsigned texture_ = 0;
  bool open_ = false;
};

}  // namespace platform
