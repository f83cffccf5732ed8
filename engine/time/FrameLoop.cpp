/*
 * Runs one frame of a scene in a fixed order: physics steps and the tasks waiting on them come
 * before the updates, and rendering before the destroys.
 */
#include "engine/time/FrameLoop.h"

#include "engine/scene/Scene.h"

namespace engine {

void FrameLoop::Frame(float realDeltaSeconds, FrameRenderer* renderer) {
  const int steps = scene_.time.BeginFrame(realDeltaSeconds);
  scene_.ForEachSystem([](SceneSystem& s) { s.OnFrameBegin(); });  // input
  PhysicsSteps(steps);
  scene_.updateList().RunStarts();
  scene_.updateList().RunUpdates();
  scene_.tasks.ResumeFrameWaiters();
  scene_.ForEachSystem([&](SceneSystem& s) { s.OnAnimate(scene_.time.deltaTime); });
  scene_.updateList().RunLateUpdates();
  if (renderer) renderer->Render(scene_);
  scene_.FlushDestroys();
}

void FrameLoop::PhysicsSteps(int count) {
  for (int i = 0; i < count; ++i) {
    // Raised before the tasks resume, since a physics wait comes due only once this count is above
    // the one it recorded.
    ++scene_.time.physicsStepCount;
    scene_.ForEachSystem([](SceneSystem& s) { s.OnFixedStep(Time::kFixedDeltaTime); });
    scene_.tasks.ResumePhysicsWaiters();
  }
}

}  // namespace engine
