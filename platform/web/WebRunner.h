#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/FrameLoop.h"
#include "platform/web/WebCanvas.h"

namespace engine {
class Scene;
}

namespace platform {

class GlRenderer;
class WebInput;
class WebStore;

// Plays a scene in the page, as SdlRunner does in a window: the browser's input into
// Input, the frame loop with real frame times on the browser's animation frames (paced
// to the scene's target frame rate), the desktop's GL renderers on WebGL 2, Web Audio,
// vibration, links in a new tab, and clips through the page's video elements.
class WebRunner {
public:
  WebRunner(engine::Scene& scene, WebStore& store);
  ~WebRunner();
  WebRunner(const WebRunner&) = delete;
  WebRunner& operator=(const WebRunner&) = delete;

  // Takes the canvas and sets everything up; false with the reason in `error`.
  bool Open(std::string& error);
  // Hands the frames to the browser and returns; they run for as long as the page lives.
  void Start();

  std::function<void()> afterFrame;  // for the page's own bookkeeping
  // Milliseconds the last frame took on the page's thread: game code and drawing (the
  // browser's compositing is not counted).
  double lastFrameMilliseconds() const { return lastFrameMs_; }

private:
  void InstallVideo();
  static void FrameCallback(void* self);
  void Frame();

  engine::Scene& scene_;
  WebStore& store_;
  engine::FrameLoop loop_;
  WebCanvas canvas_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<WebInput> input_;
  double previous_ = 0;  // milliseconds
  double due_ = 0;       // when the next paced frame is due, milliseconds
  double lastFrameMs_ = 0;
  bool closeAsked_ = false;  // the page was asked to close once the game quit
};

}  // namespace platform
