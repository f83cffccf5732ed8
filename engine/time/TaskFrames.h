#pragma once
#include <cstddef>

namespace engine {

// Where frame tasks keep their state between waits. A task's state block has the same
// size every time its coroutine runs, so blocks that come back are kept by size and
// handed out again: starting the same kind of task over and over, as effects and timers
// do every few frames, allocates nothing once warmed up. Blocks are kept per thread, at
// most MAX_KEPT of each size; larger blocks go straight to the heap.
class TaskFrames {
public:
  static constexpr size_t GRAIN = 64;      // bytes: sizes are rounded up to this
  static constexpr size_t LARGEST = 2048;  // bytes: larger blocks are not kept
  static constexpr size_t MAX_KEPT = 256;  // blocks kept of each size

  static void* Take(size_t size);
  static void Give(void* block, size_t size) noexcept;
  // Blocks kept now on this thread, of every size.
  static size_t keptCount();
};

}  // namespace engine
