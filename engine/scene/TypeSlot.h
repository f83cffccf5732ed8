#pragma once
#include <cstddef>

namespace engine {

// A small dense index per type, for per-scene tables that must not cost a hash lookup.
size_t NextTypeSlot();

template <class T>
size_t TypeSlot() {
  static const size_t slot = NextTypeSlot();
  return slot;
}

}  // namespace engine
