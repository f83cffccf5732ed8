#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/time/Task.h"
#include "engine/time/TaskOwner.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

// A behaviour attached to a scene object. Hooks, in the order they can run:
//   OnFirstWake (first activation only) -> OnWake -> Start (once, before the first Update)
//   -> Update / AfterUpdate each frame -> OnSleep (deactivation, tasks stopped first)
//   -> OnDestroy. Nothing runs while the object is inactive in the hierarchy.
class Component : public RefTarget, public TaskOwner {
public:
  Component() = default;
  virtual ~Component();

  virtual void OnFirstWake() {}
  virtual void OnWake() {}
  virtual void Start() {}
  // Once a component is seen to keep the empty Update or AfterUpdate of this class, the
  // frame stops calling it (an override never calls these).
  virtual void Update();
  virtual void AfterUpdate();
  virtual void OnSleep() {}
  virtual void OnDestroy() {}
  virtual void OnContactEnter(SceneObject& /*other*/) {}
  virtual void OnContactExit(SceneObject& /*other*/) {}
  virtual void OnAppPause(bool /*paused*/) {}

  // Per-frame calls and contacts skip a disabled component; its hooks still run.
  bool enabled = true;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  bool isLiveAndEnabled() const;

  template <class T>
  T* Find() const;
  template <class T>
  T* FindInTree(bool includeInactive = false) const;

  // Runs the task at once until its first wait. Refused (the task is dropped, a debug
  // line is written) while the object is inactive. Returns empty when it already ended.
  TaskHandle StartTask(Task task);
  void StopTask(TaskHandle task);
  void StopAllTasks();
  size_t runningTaskCount() const { return tasks_.size(); }

  Ref<Component> ref() const { return MakeRef(const_cast<Component*>(this)); }

  // Bookkeeping used by the scheduler.
  void AdoptTask(TaskHandle h) override { tasks_.push_back(h); }
  void ReleaseTask(TaskHandle h) override;
  bool OwnsTask(TaskHandle h) const override;

private:
  friend class SceneObject;
  friend class Scene;
  friend class UpdateList;

  SceneObject* object_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // between OnWake and OnSleep
  bool pendingStart_ = false;
  bool noUpdate_ = false;  // keeps the empty Update
  bool noAfterUpdate_ = false;
  int updateIndex_ = -1;        // place in the update list's Update pass, -1 when not in it
  int afterUpdateIndex_ = -1;   // and in its AfterUpdate pass
  size_t typeSlot_ = SIZE_MAX;  // its class's TypeSlot, set when it is added
  std::vector<TaskHandle> tasks_;
};

}  // namespace engine
