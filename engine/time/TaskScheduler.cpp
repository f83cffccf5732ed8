/*
 * Runs coroutines across frames. Wait files a suspended one in waiting_; ResumeReady moves the due
 * ones to ready_ and passes them to Resume, and FinishIfEnded frees a top-level task that has
 * ended or was cancelled. Waiting handles may be nested tasks, while running_, owners and Stop
 * deal with the root.
 */
#include "engine/time/TaskScheduler.h"

#include <algorithm>
#include <string>

#include "engine/app/Log.h"
#include "engine/time/TaskOwner.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // accumulated frame times drift by a few ulps
}

TaskHandle TaskScheduler::Start(Task task, TaskOwner& owner) {
  TaskHandle h = task.Release();
  TaskPromise& p = h.promise();
  p.scheduler = this;
  p.owner = &owner;
  p.root = &p;
  owner.AdoptTask(h);
  Resume(h);
  // The task may have ended and been destroyed inside Resume, so the owner is asked instead of
  // reading the promise.
  return owner.OwnsTask(h) ? h : TaskHandle{};
}

void TaskScheduler::Stop(TaskHandle root) {
  TaskPromise& p = root.promise();
  if (IsRunning(&p)) {
    p.cancelled = true;  // freed by Resume once it yields; a running frame is never destroyed
    return;
  }
  root.destroy();
}

bool TaskScheduler::IsRunning(const TaskPromise* root) const {
  return std::find(running_.begin(), running_.end(), root) != running_.end();
}

void TaskScheduler::Wait(TaskHandle h, WaitKind kind, double seconds) {
  const double now = kind == WaitKind::RealTime ? time_.unscaledTime : time_.time;
  // A wait begun in frame 10 records 10 and is refused until frame 11, even for zero seconds.
  const int64_t added = kind == WaitKind::PhysicsStep ? time_.physicsStepCount : time_.frameCount;
  h.promise().waitIndex = static_cast<int>(waiting_.size());
  waiting_.push_back({h, kind, now + seconds, added});
}

void TaskScheduler::Forget(TaskPromise& promise) {
  if (promise.waitIndex >= 0) {
    // Emptied, not erased: erasing would shift the later waiters away from their waitIndex. The
    // next ResumeReady closes the gap.
    waiting_[static_cast<size_t>(promise.waitIndex)].handle = {};
    promise.waitIndex = -1;
  }
  for (auto& h : ready_)
    if (h && &h.promise() == &promise) h = {};
}

void TaskScheduler::Resume(TaskHandle h) {
  // Read before resuming, as h may be a nested task that is gone afterwards; Stop only marks a
  // running root, so that one survives.
  TaskPromise* root = h.promise().root;
  running_.push_back(root);
  h.resume();
  running_.pop_back();
  FinishIfEnded(*root);
}

void TaskScheduler::FinishIfEnded(TaskPromise& root) {
  if (!root.done && !root.cancelled) return;
  TaskHandle h = TaskHandle::from_promise(root);
  if (root.error) {
    try {
      std::rethrow_exception(root.error);
    } catch (const std::exception& e) {
      log_.Error(std::string("frame task ended with an exception: ") + e.what());
    } catch (...) {
      log_.Error("frame task ended with an unknown exception");
    }
  }
  // A cancelled task is destroyed without telling the owner, so whoever calls Stop drops its own
  // handle.
  if (!root.cancelled && root.owner) root.owner->ReleaseTask(h);
  h.destroy();
}

bool TaskScheduler::IsReady(const Waiter& w, bool physicsPhase) const {
  if (w.kind == WaitKind::PhysicsStep) return physicsPhase && time_.physicsStepCount > w.addedAt;
  if (physicsPhase || time_.frameCount <= w.addedAt) return false;
  const double now = w.kind == WaitKind::RealTime ? time_.unscaledTime : time_.time;
  return now + kTimeEpsilon >= w.wakeAt;
}

void TaskScheduler::ResumeReady(bool physicsPhase) {
  ready_.clear();
  size_t kept = 0;
  for (size_t r = 0; r < waiting_.size(); ++r) {
    const Waiter w = waiting_[r];
    if (!w.handle) continue;
    if (IsReady(w, physicsPhase)) {
      // A later waiter may move into this slot; with the old index, Forget would clear that one's
      // handle.
      w.handle.promise().waitIndex = -1;
      ready_.push_back(w.handle);
      continue;
    }
    w.handle.promise().waitIndex = static_cast<int>(kept);
    waiting_[kept++] = w;
  }
  // The due tasks run only after the list is packed, because each may add new waits to it.
  waiting_.resize(kept);
  // A task resumed here may free another ready one; Forget clears its entry.
  for (size_t i = 0; i < ready_.size(); ++i) {
    TaskHandle h = std::exchange(ready_[i], {});
    if (h) Resume(h);
  }
  ready_.clear();
}

void TaskScheduler::ResumeFrameWaiters() { ResumeReady(false); }
void TaskScheduler::ResumePhysicsWaiters() { ResumeReady(true); }

size_t TaskScheduler::waitingCount() const {
  return static_cast<size_t>(
      std::count_if(waiting_.begin(), waiting_.end(), [](const Waiter& w) { return bool(w.handle); }));
}

}  // namespace engine
