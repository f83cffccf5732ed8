/*
 * Steps the scene through a FrameLoop, checking the frame limit and the quit request before each
 * frame, so a frame that asks to quit is still counted.
 */
#include "platform/headless/HeadlessRunner.h"

#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"

namespace platform {

int64_t HeadlessRunner::Run(int64_t frames, const std::function<void(int64_t)>& afterFrame) {
  engine::FrameLoop loop(scene_);
  int64_t ran = 0;
  while (ran < frames && !scene_.app.quitRequested()) {
    loop.Frame(frameSeconds ? frameSeconds(scene_.time.frameCount + 1) : kFrameSeconds);
    ++ran;
    if (afterFrame) afterFrame(ran);
  }
  return ran;
}

}  // namespace platform
