#pragma once
#include "engine/time/Task.h"

namespace engine {

// What the scheduler asks of whoever a top-level task runs for: to keep the task while it
// lives and to let it go when it ends. Components are the owners in a scene.
class TaskOwner {
public:
  virtual void AdoptTask(TaskHandle h) = 0;
  virtual void ReleaseTask(TaskHandle h) = 0;
  virtual bool OwnsTask(TaskHandle h) const = 0;

protected:
  ~TaskOwner() = default;
};

}  // namespace engine
