#include "engine/scene/FrameLoop.h"

#include "engine/scene/Scene.h"

namespace engine {

void FrameLoop::Frame(float realDeltaSeconds, FrameRenderer* renderer) {
  const int steps = scene_.time.BeginFrame(realDeltaSeconds);
  scene_.ForEachSystem([](SceneSystem& s) { s.OnFrameBegin(); });  // input
  PhysicsSteps(steps);
  // What the steps' contacts did is shown here, before the updates, so new effects get
  // their first update in this frame; what the updates and animation events did is shown
  // before drawing. Nothing a player sees or hears waits a frame.
  scene_.ForEachSystem([](SceneSystem& s) { s.OnStepsDone(); });
  scene_.updateList().RunStarts();
  scene_.updateList().RunUpdates();
  scene_.tasks.ResumeFrameWaiters();
  scene_.ForEachSystem([&](SceneSystem& s) { s.OnAnimate(scene_.time.deltaTime); });
  scene_.updateList().RunAfterUpdates();
  scene_.ForEachSystem([](SceneSystem& s) { s.OnBeforeRender(); });
  if (renderer) renderer->Render(scene_);
  scene_.FlushDestroys();
}

void FrameLoop::PhysicsSteps(int count) {
  for (int i = 0; i < count; ++i) {
    ++scene_.time.physicsStepCount;
    scene_.ForEachSystem([](SceneSystem& s) { s.OnFixedStep(Time::kFixedDeltaTime); });
    scene_.tasks.ResumePhysicsWaiters();
  }
}

}  // namespace engine
