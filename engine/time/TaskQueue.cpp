#include "engine/time/TaskQueue.h"

#include <cassert>
#include <utility>

namespace engine {

void TaskQueue::Push(Task task) {
  // Full, with taken slots at the front: close the gap rather than grow.
  if (head_ > 0 && tasks_.size() == tasks_.capacity()) {
    tasks_.erase(tasks_.begin(), tasks_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  tasks_.push_back(std::move(task));
}

Task TaskQueue::PopFront() {
  assert(!empty() && "PopFront on an empty task queue");
  Task next = std::move(tasks_[head_++]);
  if (head_ == tasks_.size()) {
    tasks_.clear();
    head_ = 0;
  }
  return next;
}

}  // namespace engine
