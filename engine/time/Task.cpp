/*
 * Runs nested frame tasks. Awaiting a task hands it the parent's scheduler, owner and root and
 * runs it at once; a child that has to wait keeps the parent as its continuation and resumes it on
 * ending, when any stored exception is rethrown.
 */
#include "engine/time/Task.h"

#include <cassert>

#include "engine/time/TaskFrames.h"
#include "engine/time/TaskScheduler.h"

namespace engine {

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

bool Task::await_suspend(TaskHandle parent) {
  TaskPromise& child = handle_.promise();
  const TaskPromise& p = parent.promise();
  child.scheduler = p.scheduler;
  child.owner = p.owner;
  child.root = p.root;
  // Run the child eagerly; if it ends without waiting, the parent goes straight on
  // (no suspension, so a loop of instant children cannot grow the stack).
  handle_.resume();
  if (handle_.done()) return false;
  // Set only after the eager run: a child that ends at once must find no continuation, or its
  // final awaiter would resume the parent inside this call.
  child.continuation = parent;
  return true;
}

void Task::await_resume() {
  if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

std::coroutine_handle<> TaskPromise::FinalAwaiter::await_suspend(TaskHandle h) noexcept {
  TaskPromise& p = h.promise();
  if (p.continuation) return p.continuation;
  p.done = true;
  return std::noop_coroutine();
}

void* TaskPromise::operator new(size_t size) { return TaskFrames::Take(size); }

void TaskPromise::operator delete(void* frame, size_t size) noexcept { TaskFrames::Give(frame, size); }

TaskPromise::~TaskPromise() {
  // Destroying a frame clears its scheduler entries, so its handle is not resumed later; a task
  // that was never started has no scheduler.
  if (scheduler) scheduler->Forget(*this);
}

void WaitAwaiter::await_suspend(TaskHandle h) {
  TaskScheduler* scheduler = h.promise().scheduler;
  assert(scheduler && "a frame task must be started with StartTask before it can wait");
  scheduler->Wait(h, kind, seconds);
}

}  // namespace engine
