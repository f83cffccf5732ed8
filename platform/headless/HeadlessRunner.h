#pragma once
#include <cstdint>
#include <functional>

namespace engine {
class Scene;
class FrameRenderer;
}  // namespace engine

namespace platform {

// Runs a scene without a window: a fixed 1/30 s per frame, so a seeded run replays
// frame for frame.
class HeadlessRunner {
public:
  static constexpr float kFrameSeconds = 1.0f / 30.0f;

  explicit HeadlessRunner(engine::Scene& scene) : scene_(scene) {}

  // Runs `frames` frames (stops early if the app asks to quit); calls `afterFrame`
  // with the number of the frame just run. Returns the frames run.
  int64_t Run(int64_t frames, const std::function<void(int64_t)>& afterFrame = {});

  // Set: the real length of each frame comes from here instead (a replay).
  std::function<float(int64_t frame)> frameSeconds;

private:
  engine::Scene& scene_;
};

}  // namespace platform
