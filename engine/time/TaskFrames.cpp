#include "engine/time/TaskFrames.h"

#include <array>
#include <new>

namespace engine {

namespace {

// Set once this thread's shelves are gone: a task freed later (a scene torn down at exit)
// goes straight back to the heap.
thread_local bool t_shelvesGone = false;

struct FreeBlock {
  FreeBlock* next;
};

// One free list per size class, given back to the heap when the thread ends.
struct Shelves {
  static constexpr size_t CLASSES = TaskFrames::LARGEST / TaskFrames::GRAIN;
  std::array<FreeBlock*, CLASSES> first{};
  std::array<size_t, CLASSES> count{};

  Shelves() = default;
  Shelves(const Shelves&) = delete;
  Shelves& operator=(const Shelves&) = delete;
  ~Shelves() {
    t_shelvesGone = true;
    for (FreeBlock*& head : first) {
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
};

Shelves& ThreadShelves() {
  thread_local Shelves shelves;
  return shelves;
}

// 1..CLASSES for a kept size, 0 for one that goes to the heap.
size_t ClassOf(size_t size) {
  if (size == 0 || size > TaskFrames::LARGEST) return 0;
  return (size + TaskFrames::GRAIN - 1) / TaskFrames::GRAIN;
}

}  // namespace

void* TaskFrames::Take(size_t size) {
  const size_t c = ClassOf(size);
  if (c == 0 || t_shelvesGone) return ::operator new(size);
  Shelves& shelves = ThreadShelves();
  if (FreeBlock* block = shelves.first[c - 1]) {
    shelves.first[c - 1] = block->next;
    --shelves.count[c - 1];
    return block;
  }
  return ::operator new(c* GRAIN);
}

void TaskFrames::Give(void* block, size_t size) noexcept {
  if (!block) return;
  const size_t c = ClassOf(size);
  if (c == 0 || t_shelvesGone) {
    ::operator delete(block);
    return;
  }
  Shelves& shelves = ThreadShelves();
  if (shelves.count[c - 1] >= MAX_KEPT) {
    ::operator delete(block);
    return;
  }
  auto* kept = static_cast<FreeBlock*>(block);
  kept->next = shelves.first[c - 1];
  shelves.first[c - 1] = kept;
  ++shelves.count[c - 1];
}

size_t TaskFrames::keptCount() {
  size_t n = 0;
  for (size_t c : ThreadShelves().count) n += c;
  return n;
}

}  // namespace engine
