#pragma once
#include <cstddef>
#include <vector>

#include "engine/time/Task.h"

namespace engine {

// Frame tasks waiting their turn, first in, first out. The storage is kept and reused, so
// a queue that fills and drains frame after frame allocates nothing once it has grown to
// its busiest length.
class TaskQueue {
public:
  void Push(Task task);
  Task PopFront();  // the queue must not be empty
  bool empty() const { return head_ == tasks_.size(); }
  size_t size() const { return tasks_.size() - head_; }

private:
  std::vector<Task> tasks_;
  size_t head_ = 0;  // tasks_[0, head_) are taken, empty handles
};

}  // namespace engine
