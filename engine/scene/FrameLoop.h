#pragma once

namespace engine {

class Scene;

// Draws a frame between the late per-frame calls and the end-of-frame destroys.
class FrameRenderer {
public:
  virtual ~FrameRenderer() = default;
  virtual void Render(Scene& scene) = 0;
};

// Runs one frame of a scene in the fixed order of its phases.
class FrameLoop {
public:
  explicit FrameLoop(Scene& scene) : scene_(scene) {}

  void Frame(float realDeltaSeconds, FrameRenderer* renderer = nullptr);

private:
  void PhysicsSteps(int count);

  Scene& scene_;
};

}  // namespace engine
