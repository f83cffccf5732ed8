#pragma once
#include <vector>

#include "engine/time/Task.h"

namespace engine {

class Time;
class Log;

// Keeps the suspended frame tasks and resumes them in their frame phases. Each
// suspended task is in at most one wait slot; a task freed while waiting clears its
// slot, so nothing is resumed after its owner is gone.
class TaskScheduler {
public:
  TaskScheduler(Time& time, Log& log) : time_(time), log_(log) {}
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs a new top-level task for its owner until its first wait. Returns the handle
  // while the task is still alive, or an empty one when it already ended.
  TaskHandle Start(Task task, TaskOwner& owner);

  // Frees a top-level task, or marks it to be freed when it yields if it is running now.
  void Stop(TaskHandle root);

  void ResumeFrameWaiters();    // frame, scaled- and real-time waits
  void ResumePhysicsWaiters();  // waits for the physics step that just ran

  size_t waitingCount() const;

  // Used by the awaiters and by promises; not for game code.
  void Wait(TaskHandle h, WaitKind kind, double seconds);
  void Forget(TaskPromise& promise);
  void Resume(TaskHandle h);

private:
  struct Waiter {
    TaskHandle handle;
    WaitKind kind;
    double wakeAt;
    int64_t addedAt;  // frame or physics step in which the wait began
  };
  bool IsReady(const Waiter& w, bool physicsPhase) const;
  void ResumeReady(bool physicsPhase);
  void FinishIfEnded(TaskPromise& root);
  bool IsRunning(const TaskPromise* root) const;

  Time& time_;
  Log& log_;
  std::vector<Waiter> waiting_;
  std::vector<TaskHandle> ready_;      // reused each pass
  std::vector<TaskPromise*> running_;  // top-level tasks on the call stack now
};

}  // namespace engine
