/*
 * Hands out process-wide type indices from zero, atomically across threads.
 */
#include "engine/scene/TypeSlot.h"

#include <atomic>

namespace engine {

size_t NextTypeSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

}  // namespace engine
